// The message when the print service takes the page and then refuses it:
// the service's reason reads as one sentence with one ending, whatever the
// reason itself ends with, and is quoted as it came.

#include "summary/printrefusal.h"
#include "summary/printservice.h"

#include <QTest>

class tst_PrintRefusal : public QObject
{
    Q_OBJECT

private slots:
    void the_reason_reads_as_one_sentence_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown"); // between "refused the page" and "Check"
        // clang-format off
        QTest::newRow("a full stop of its own")          << "Not allowed to print."        << ": Not allowed to print. ";
        QTest::newRow("no full stop")                    << "Not allowed to print"         << ": Not allowed to print. ";
        QTest::newRow("blanks after the full stop")      << "Not allowed to print.  \n"    << ": Not allowed to print. ";
        QTest::newRow("blanks before the reason")        << "  Quota limit reached."       << ": Quota limit reached. ";
        QTest::newRow("an exclamation mark")             << "Quota limit reached!"         << ": Quota limit reached! ";
        QTest::newRow("a question mark")                 << "Is the printer on?"           << ": Is the printer on? ";
        QTest::newRow("three dots")                      << "Printer busy..."              << ": Printer busy... ";
        QTest::newRow("an ellipsis")                     << "Printer busy\u2026"           << ": Printer busy\u2026 ";
        QTest::newRow("a quotation after the stop")      << "Refused by \"policy.\""       << ": Refused by \"policy.\" ";
        QTest::newRow("a bracket after the stop")        << "Refused (job too big.)"       << ": Refused (job too big.) ";
        QTest::newRow("a bracket without a stop")        << "Refused (job too big)"        << ": Refused (job too big). ";
        QTest::newRow("a colon at the end")              << "Error:"                       << ": Error. ";
        QTest::newRow("a comma and blanks at the end")   << "Busy, "                       << ": Busy. ";
        QTest::newRow("percent signs stay as they came") << "%1 of %2 pages refused"       << ": %1 of %2 pages refused. ";
        QTest::newRow("only blanks")                     << "   "                          << ". ";
        // clang-format on
    }
    void the_reason_reads_as_one_sentence()
    {
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        // Where printers are set up is worded for each system.
        QCOMPARE(PrintRefusalMessage(QStringLiteral("Office %1"), reason),
                 QStringLiteral("The printer \"Office %1\" refused the page") + shown
                     + QStringLiteral("Check the printer in %1, then choose Print again.")
                           .arg(PrintSystemNames().settings));
    }
};

QTEST_MAIN(tst_PrintRefusal)
#include "tst_printrefusal.moc"
