#include "summary/printproblem.h"

QString PrintProblemMessage(const PrintServiceState &state, const QString &printerName)
{
    const PrintSystemWords words = PrintSystemNames();
    // One arg() call for all parts, so a "%1" in a printer's name stays as it is.
    switch (state.problem) {
    case PrintServiceProblem::None:
        break;
    case PrintServiceProblem::Unreachable:
        return QStringLiteral("The print service is not running, so nothing can be printed. Start %1, then "
                              "choose Print again.")
            .arg(words.service);
    case PrintServiceProblem::NoPrinter:
        return QStringLiteral("No printer is set up. Add a printer in %1, then choose Print again.")
            .arg(words.settings);
    case PrintServiceProblem::NoDefaultPrinter:
        return QStringLiteral("There is no default printer, which is where Print sends the page. Set a "
                              "printer as the default in %1, then choose Print again.")
            .arg(words.settings);
    case PrintServiceProblem::NotAcceptingJobs:
        return QStringLiteral("The printer \"%1\" is not accepting print jobs. Let it accept jobs again in "
                              "%2, then choose Print again.")
            .arg(printerName, words.settings);
    case PrintServiceProblem::Paused:
        return QStringLiteral("The printer \"%1\" is paused. Resume printing in %2, then choose Print again.")
            .arg(printerName, words.settings);
    case PrintServiceProblem::Offline:
        return QStringLiteral("The printer \"%1\" is offline. Switch it on and connect it, and in %2 make "
                              "sure it is not set to be used offline, then choose Print again.")
            .arg(printerName, words.settings);
    case PrintServiceProblem::NeedsAttention:
        return QStringLiteral("The printer \"%1\" %2. See to the printer, then choose Print again.")
            .arg(printerName,
                 state.attention.isEmpty() ? QStringLiteral("reports a problem") : state.attention);
    case PrintServiceProblem::AccessDenied:
        return QStringLiteral("You are not allowed to print on the printer \"%1\". Ask whoever looks after "
                              "it for access, or set another printer as the default in %2, then choose "
                              "Print again.")
            .arg(printerName, words.settings);
    }
    return {};
}
