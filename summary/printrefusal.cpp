#include "summary/printrefusal.h"

#include "summary/printservice.h"

namespace {

// The service words its reason as it likes: most end in a full stop ("Not
// allowed to print."), some in none, a few in a question mark or an
// ellipsis, some in a quotation mark or a bracket after the stop. Whatever
// it ends with, the reason reads as one sentence with one ending.
QString asSentence(const QString &reason)
{
    QString sentence = reason.trimmed();
    while (sentence.endsWith(QLatin1Char(',')) || sentence.endsWith(QLatin1Char(';'))
           || sentence.endsWith(QLatin1Char(':')))
        sentence = sentence.chopped(1).trimmed();
    if (sentence.isEmpty())
        return sentence;
    static const QString closers = QStringLiteral("\"')]}\u2019\u201d\u00bb");
    static const QString endings = QStringLiteral(".!?\u2026");
    qsizetype last = sentence.size() - 1;
    while (last > 0 && closers.contains(sentence.at(last)))
        --last;
    if (!endings.contains(sentence.at(last)))
        sentence += QLatin1Char('.');
    return sentence;
}

} // namespace

QString PrintRefusalMessage(const QString &printerName, const QString &reason)
{
    const QString sentence = asSentence(reason);
    const QString settings = PrintSystemNames().settings;
    // One arg() call for all parts, so a "%1" in the reason stays as it is.
    if (sentence.isEmpty()) {
        return QStringLiteral("The printer \"%1\" refused the page. Check the printer in %2, then choose "
                              "Print again.")
            .arg(printerName, settings);
    }
    return QStringLiteral("The printer \"%1\" refused the page: %2 Check the printer in %3, then choose "
                          "Print again.")
        .arg(printerName, sentence, settings);
}
