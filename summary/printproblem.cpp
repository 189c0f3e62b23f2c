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
    case PrintServiceProblem::AccessDenied:
        return QStringLiteral("You are not allowed to print on the printer \"%1\". Ask whoever looks after "
                              "it for access, or set another printer as the default in %2, then choose "
                              "Print again.")
            .arg(printerName, words.settings);
    // The page is in the printer's queue: what holds it up, and what
    // lets it out.
    case PrintServiceProblem::Paused:
        return QStringLiteral("The printer \"%1\" is paused. The page waits in its queue and prints once "
                              "printing is resumed in %2.")
            .arg(printerName, words.settings);
    case PrintServiceProblem::Offline:
        return QStringLiteral("The printer \"%1\" is offline. The page waits in its queue and prints once "
                              "the printer is switched on and connected, and not set to be used offline "
                              "in %2.")
            .arg(printerName, words.settings);
    case PrintServiceProblem::NeedsAttention:
        return QStringLiteral("The printer \"%1\" %2. The page waits in its queue and prints once the "
                              "printer has been seen to.")
            .arg(printerName,
                 state.attention.isEmpty() ? QStringLiteral("reports a problem") : state.attention);
    }
    return {};
}

QString NotAnsweringMessage(bool pageMayPrint)
{
    const PrintSystemWords words = PrintSystemNames();
    if (pageMayPrint) {
        return QStringLiteral("The print service is not answering, so it is not known whether the page "
                              "will be printed. Look at the printer's queue in %1 before you choose Print "
                              "again.")
            .arg(words.settings);
    }
    return QStringLiteral("The print service is not answering, so the page was not printed. Make sure %1 "
                          "is running and the printer can be reached, then choose Print again.")
        .arg(words.service);
}
