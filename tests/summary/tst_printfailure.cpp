// Print when printing cannot work: no print service reachable, a service
// with no printer set up, a printer that refuses jobs, a printer that takes
// jobs but refuses this user's page when it arrives; on Windows no printer,
// no default printer, a printer set to be used offline. Each time one message
// box with a title and one OK button says what went wrong and what to do,
// and the page, its figures and the windows stay as they were. Run inside
// tests/support/with-printer.sh, with KORVANE_PRINT_CASE naming the case.

#include "printjobs.h"
#include "uitest.h"
#include "unixtools.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

class tst_PrintFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void a_failed_print_says_what_to_do_and_changes_nothing()
    {
        const QString printCase = qEnvironmentVariable("KORVANE_PRINT_CASE");
        const QString printer = qEnvironmentVariable("KORVANE_TEST_PRINTER");
        QString expected;
#ifdef Q_OS_WIN
        // What Windows can be made to show under Wine. The spooler stopped,
        // a printer paused or in error, access denied and a job refused
        // after sending are not among them: tst_printservice_windows reads
        // those from the spooler's own words.
        const QString settings = QStringLiteral("Windows' printer settings (Settings, Printers & scanners)");
        if (printCase == QLatin1String("no-service")) {
            // Windows lists no printer when none is installed; Wine, when
            // its print service does not answer.
            expected = QStringLiteral("No printer is set up. Add a printer in %1, then choose Print again.")
                           .arg(settings);
        } else if (printCase == QLatin1String("no-default")) {
            QVERIFY(uitest::UnsetDefaultPrinter());
            expected = QStringLiteral("There is no default printer, which is where Print sends the page. Set "
                                      "a printer as the default in %1, then choose Print again.")
                           .arg(settings);
        } else if (printCase == QLatin1String("offline")) {
            QVERIFY(uitest::UseDefaultPrinterOffline());
            expected = QStringLiteral("The printer \"%1\" is offline. Switch it on and connect it, and in %2 "
                                      "make sure it is not set to be used offline, then choose Print again.")
                           .arg(printer, settings);
        } else {
            QFAIL("set KORVANE_PRINT_CASE to no-service, no-default or offline");
        }
#else
        if (printCase == QLatin1String("no-service")) {
            expected =
                QStringLiteral("The print service is not running, so nothing can be printed. Start the "
                               "system's print service (CUPS), then choose Print again.");
        } else if (printCase == QLatin1String("no-printer")) {
            // A running service that knows no printer at all.
            QVERIFY(uitest::RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), printer}).ok);
            expected =
                QStringLiteral("No printer is set up. Add a printer in the system's printer settings, then "
                               "choose Print again.");
        } else if (printCase == QLatin1String("rejecting")) {
            expected =
                QStringLiteral("The printer \"%1\" is not accepting print jobs. Let it accept jobs again in "
                               "the system's printer settings, then choose Print again.")
                    .arg(printer);
        } else if (printCase == QLatin1String("denied")) {
            // The service's own reason ends in a full stop of its own.
            expected =
                QStringLiteral("The printer \"%1\" refused the page: Not allowed to print. Check the printer "
                               "in the system's printer settings, then choose Print again.")
                    .arg(printer);
        } else {
            QFAIL("set KORVANE_PRINT_CASE to no-service, no-printer, rejecting or denied");
        }
#endif

        uitest::UnexpectedModalWatchdog watchdog;
        Mainform &tally = ui::show<Mainform>();
        QLineEdit *t2 = tally.findChild<QLineEdit *>(QStringLiteral("t2"));
        t2->selectAll();
        QTest::keyClicks(t2, QStringLiteral("3"));
        uitest::ChooseMenuEntry(&tally, QStringLiteral("file"), QStringLiteral("sum1"));
        Form2 *page = ui::loaded<Form2>();
        QVERIFY(page);
        page->figureBox(9)->setText(QStringLiteral("typed"));
        QStringList before;
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
            before << page->figureBox(figure)->text();
        const QRect placed = page->geometry();

        uitest::MessageBoxAnswerer answerer;
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.front().title, QStringLiteral("Print"));
        QCOMPARE(answerer.seen.front().text, expected);
        QCOMPARE(answerer.seen.front().buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(answerer.seen.front().applicationModal);

        QStringList after;
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
            after << page->figureBox(figure)->text();
        QCOMPARE(after, before);
        QCOMPARE(ui::loaded<Form2>(), page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), placed);
        QCOMPARE(ui::loaded<Mainform>(), &tally);
        const QString out = qEnvironmentVariable("KORVANE_TEST_PRINT_OUT");
        if (!out.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        }
        QVERIFY(watchdog.seen.isEmpty());
    }
};

QTEST_MAIN(tst_PrintFailure)
#include "tst_printfailure.moc"
