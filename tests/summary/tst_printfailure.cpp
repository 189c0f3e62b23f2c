// Print when printing cannot work: no print service reachable, a service
// with no printer set up, a printer that refuses jobs, a printer that takes
// jobs but refuses this user's page when it arrives. Each time one message
// box with a title and one OK button says what went wrong and what to do,
// and the page, its figures and the windows stay as they were. Run inside
// tests/support/with-printer.sh, with KORVANE_PRINT_CASE naming the case.

#include "uitest.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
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
        QString expected;
        if (printCase == QLatin1String("no-service")) {
            expected =
                QStringLiteral("The print service is not running, so nothing can be printed. Start the "
                               "system's print service (CUPS), then choose Print again.");
        } else if (printCase == QLatin1String("no-printer")) {
            // A running service that knows no printer at all.
            QProcess lpadmin;
            lpadmin.start(QStringLiteral("lpadmin"),
                          {QStringLiteral("-x"), qEnvironmentVariable("KORVANE_TEST_PRINTER")});
            QVERIFY(lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0);
            expected =
                QStringLiteral("No printer is set up. Add a printer in the system's printer settings, then "
                               "choose Print again.");
        } else if (printCase == QLatin1String("rejecting")) {
            expected =
                QStringLiteral("The printer \"%1\" is not accepting print jobs. Let it accept jobs again in "
                               "the system's printer settings, then choose Print again.")
                    .arg(qEnvironmentVariable("KORVANE_TEST_PRINTER"));
        } else if (printCase == QLatin1String("denied")) {
            // The service's own reason ends in a full stop of its own.
            expected =
                QStringLiteral("The printer \"%1\" refused the page: Not allowed to print. Check the printer "
                               "in the system's printer settings, then choose Print again.")
                    .arg(qEnvironmentVariable("KORVANE_TEST_PRINTER"));
        } else {
            QFAIL("set KORVANE_PRINT_CASE to no-service, no-printer, rejecting or denied");
        }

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
