// Print when printing cannot work: no print service reachable, a service
// that takes the connection and never answers, a service with no printer
// set up, a printer that refuses jobs, a printer that takes jobs but refuses
// this user's page when it arrives; on Windows no printer, no default
// printer. And when it cannot print yet: a stopped queue on Linux, a printer
// set to be used offline on Windows, where the page goes into the queue.
// Each time one message box with a title and one OK button says, within
// seconds, what went wrong and what to do, and the page, its figures and
// the windows stay as they were. Run inside tests/support/with-printer.sh,
// with KORVANE_PRINT_CASE naming the case.

#include "printjobs.h"
#include "uitest.h"
#include "unixtools.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QMenuBar>
#include <QTimer>

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

class tst_PrintFailure : public QObject
{
    Q_OBJECT

    // Well within the time the service is given to answer.
    static constexpr int kWhileWaiting = 500;

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void a_failed_print_says_what_to_do_and_changes_nothing()
    {
        const QString printCase = qEnvironmentVariable("KORVANE_PRINT_CASE");
        const QString printer = qEnvironmentVariable("KORVANE_TEST_PRINTER");
        QString expected;
        bool queued = false; // the page goes into the printer's queue
        bool silent = false; // the service never answers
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
            // Wine's spooler prints at once whatever the setting; Windows
            // keeps the page in the queue.
            QVERIFY(uitest::UseDefaultPrinterOffline());
            expected = QStringLiteral("The printer \"%1\" is offline. The page waits in its queue and prints "
                                      "once the printer is switched on and connected, and not set to be used "
                                      "offline in %2.")
                           .arg(printer, settings);
            queued = true;
        } else {
            QFAIL("set KORVANE_PRINT_CASE to no-service, no-default or offline");
        }
#else
        if (printCase == QLatin1String("no-service")) {
            expected =
                QStringLiteral("The print service is not running, so nothing can be printed. Start the "
                               "system's print service (CUPS), then choose Print again.");
        } else if (printCase == QLatin1String("silent")) {
            expected = QStringLiteral("The print service is not answering, so the page was not printed. Make "
                                      "sure the system's print service (CUPS) is running and the printer can "
                                      "be reached, then choose Print again.");
            silent = true;
        } else if (printCase == QLatin1String("stopped")) {
            expected = QStringLiteral("The printer \"%1\" is paused. The page waits in its queue and prints "
                                      "once printing is resumed in the system's printer settings.")
                           .arg(printer);
            queued = true;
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
            QFAIL("set KORVANE_PRINT_CASE to no-service, silent, stopped, no-printer, rejecting or denied");
        }
#endif

        uitest::UnexpectedModalWatchdog watchdog;
        Form2 *page = uitest::ShowSummaryToPrint();
        QVERIFY(page);
        Mainform &tally = *ui::loaded<Mainform>();
        QStringList before;
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
            before << page->figureBox(figure)->text();
        const QRect placed = page->geometry();

        // From the moment the menu closes to choose Print to the message.
        QElapsedTimer sincePrint;
        QObject::connect(page->findChild<QMenu *>(QStringLiteral("Print")), &QMenu::aboutToHide, page,
                         [&] { sincePrint.start(); });
        uitest::MessageBoxAnswerer answerer([&] { return QString::number(sincePrint.elapsed()); });

        // While the print waits on the service: the windows repaint, and a
        // click on a spinner's arrow or on the menu counts for nothing, then
        // or later.
        QScrollBar *s1 = tally.findChild<QScrollBar *>(QStringLiteral("S1"));
        const int s1Before = s1->value();
        bool paintedWhileWaiting = false;
        bool tallyToPaint = false;
        const uitest::EventWatcher paints([&](QObject *watched, QEvent *event) {
            if (tallyToPaint && event->type() == QEvent::Paint && watched == &tally
                && answerer.seen.isEmpty())
                paintedWhileWaiting = true;
        });
        if (silent) {
            QTimer::singleShot(kWhileWaiting, page, [&] {
                QTest::mouseClick(s1, Qt::LeftButton, {}, uitest::ArrowCentre(s1, uitest::Arrow::Lower));
                QTest::mouseClick(
                    page->menuBar(), Qt::LeftButton, {},
                    page->menuBar()->actionGeometry(page->menuBar()->actions().front()).center());
                tallyToPaint = true;
                tally.update();
            });
        }

        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        if (silent) {
            QVERIFY2(paintedWhileWaiting, "the tally sheet did not repaint while the print waited");
            QCOMPARE(s1->value(), s1Before);
        }
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen.front().noteWhileOpen.toLongLong() < 10000,
                 qPrintable(QStringLiteral("the message came %1 ms after Print")
                                .arg(answerer.seen.front().noteWhileOpen)));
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
        QVERIFY(!page->findChild<QMenu *>(QStringLiteral("Print"))->isVisible());
#ifdef Q_OS_WIN
        if (queued) {
            // Wine hands it on to its print service at once.
            QVERIFY(!uitest::waitForJob(1).isEmpty());
        }
#else
        if (queued) {
            // The page waits in the stopped queue, and comes out once the
            // queue is started.
            const uitest::ToolRun jobs =
                uitest::RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), printer});
            QVERIFY2(jobs.ok && !jobs.output.trimmed().isEmpty(), "no job waits in the stopped queue");
            QVERIFY(uitest::printedFiles().isEmpty());
            QVERIFY(uitest::RunTool(QStringLiteral("cupsenable"), {printer}).ok);
            QVERIFY(!uitest::waitForJob(1).isEmpty());
        }
#endif
        const QString out = qEnvironmentVariable("KORVANE_TEST_PRINT_OUT");
        if (!out.isEmpty() && !queued) {
            QTest::qWait(300);
            QVERIFY(QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        }
        QVERIFY(watchdog.seen.isEmpty());
    }
};

QTEST_MAIN(tst_PrintFailure)
#include "tst_printfailure.moc"
