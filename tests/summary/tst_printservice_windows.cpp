// What Print says for the printer states and spooler answers Windows has and
// Wine cannot show: a printer paused, offline, out of paper or otherwise in
// need of attention (the page goes into its queue all the same), the
// spooler stopped, access denied; which printers may ask their user
// something as a document starts; what a failed document call's error code
// means. The spooler reports them as status bits, port names and error
// codes; the user reads the sentence.

#include "summary/printproblem.h"
#include "summary/printservice_windows.h"

#include <QTest>

#include <windows.h>
#include <winspool.h>

class tst_PrintServiceWindows : public QObject
{
    Q_OBJECT

    static QString settings()
    {
        return QStringLiteral("Windows' printer settings (Settings, Printers & scanners)");
    }

private slots:
    void a_printer_state_reads_as_what_to_do_data()
    {
        QTest::addColumn<quint32>("status");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("takesJobs");
        QTest::addColumn<QString>("message"); // empty: printing goes ahead, nothing said
        const QString paused = QStringLiteral("The printer \"Office\" is paused. The page waits in its queue "
                                              "and prints once printing is resumed in ")
                               + settings() + QStringLiteral(".");
        const QString offline =
            QStringLiteral("The printer \"Office\" is offline. The page waits in its queue and prints once "
                           "the printer is switched on and connected, and not set to be used offline in ")
            + settings() + QStringLiteral(".");
        const auto attention = [](const char *what) {
            return QStringLiteral("The printer \"Office\" ") + QLatin1String(what)
                   + QStringLiteral(". The page waits in its queue and prints once the printer has been seen "
                                    "to.");
        };
        // clang-format off
        QTest::newRow("ready")                       << quint32(0)                                  << quint32(0) << true << QString();
        QTest::newRow("printing")                    << quint32(PRINTER_STATUS_PRINTING)            << quint32(0) << true << QString();
        QTest::newRow("busy and warming up")         << quint32(PRINTER_STATUS_BUSY | PRINTER_STATUS_WARMING_UP) << quint32(0) << true << QString();
        QTest::newRow("low on toner")                << quint32(PRINTER_STATUS_TONER_LOW)           << quint32(0) << true << QString();
        QTest::newRow("saving power")                << quint32(PRINTER_STATUS_POWER_SAVE)          << quint32(0) << true << QString();
        QTest::newRow("paused")                      << quint32(PRINTER_STATUS_PAUSED)              << quint32(0) << true << paused;
        QTest::newRow("paused and out of paper")     << quint32(PRINTER_STATUS_PAUSED | PRINTER_STATUS_PAPER_OUT) << quint32(0) << true << paused;
        QTest::newRow("offline")                     << quint32(PRINTER_STATUS_OFFLINE)             << quint32(0) << true << offline;
        QTest::newRow("not available")               << quint32(PRINTER_STATUS_NOT_AVAILABLE)       << quint32(0) << true << offline;
        QTest::newRow("set to be used offline")      << quint32(0)                                  << quint32(PRINTER_ATTRIBUTE_WORK_OFFLINE) << true << offline;
        QTest::newRow("paper jam")                   << quint32(PRINTER_STATUS_PAPER_JAM)           << quint32(0) << true << attention("has a paper jam");
        QTest::newRow("out of paper")                << quint32(PRINTER_STATUS_PAPER_OUT)           << quint32(0) << true << attention("is out of paper");
        QTest::newRow("no toner")                    << quint32(PRINTER_STATUS_NO_TONER)            << quint32(0) << true << attention("is out of toner or ink");
        QTest::newRow("door open")                   << quint32(PRINTER_STATUS_DOOR_OPEN)           << quint32(0) << true << attention("has a door open");
        QTest::newRow("output tray full")            << quint32(PRINTER_STATUS_OUTPUT_BIN_FULL)     << quint32(0) << true << attention("has a full output tray");
        QTest::newRow("needs someone")               << quint32(PRINTER_STATUS_USER_INTERVENTION)   << quint32(0) << true << attention("needs someone to see to it");
        QTest::newRow("an error, nothing more said") << quint32(PRINTER_STATUS_ERROR)               << quint32(0) << true << attention("reports an error");
        QTest::newRow("an error and a paper jam")    << quint32(PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM) << quint32(0) << true << attention("has a paper jam");
        QTest::newRow("being removed")               << quint32(PRINTER_STATUS_PENDING_DELETION)    << quint32(0) << false
            << QStringLiteral("The printer \"Office\" is not accepting print jobs. Let it accept jobs again in ") + settings() + QStringLiteral(", then choose Print again.");
        // clang-format on
    }
    void a_printer_state_reads_as_what_to_do()
    {
        QFETCH(quint32, status);
        QFETCH(quint32, attributes);
        QFETCH(bool, takesJobs);
        QFETCH(QString, message);
        const PrinterReadiness readiness = ReadinessFromPrinterStatus(status, attributes);
        QCOMPARE(PrintServiceTakesJobs(readiness.problem), takesJobs);
        if (message.isEmpty()) {
            QCOMPARE(readiness.problem, PrintServiceProblem::None);
            return;
        }
        PrintServiceState state(readiness.problem);
        state.attention = readiness.attention;
        QCOMPARE(PrintProblemMessage(state, QStringLiteral("Office")), message);
    }

    void a_spooler_answer_reads_as_what_to_do_data()
    {
        QTest::addColumn<quint32>("error");
        QTest::addColumn<QString>("message"); // empty: left to Qt's own attempt
        const QString stopped =
            QStringLiteral("The print service is not running, so nothing can be printed. Start "
                           "the Print Spooler service (in Windows' Services), then choose Print "
                           "again.");
        // clang-format off
        QTest::newRow("spooler stopped")     << quint32(RPC_S_SERVER_UNAVAILABLE) << stopped;
        QTest::newRow("spooler call failed") << quint32(RPC_S_CALL_FAILED)        << stopped;
        QTest::newRow("access denied")       << quint32(ERROR_ACCESS_DENIED)
            << QStringLiteral("You are not allowed to print on the printer \"Office\". Ask whoever looks after it for access, or set another printer as the default in ") + settings() + QStringLiteral(", then choose Print again.");
        QTest::newRow("the default is gone") << quint32(ERROR_INVALID_PRINTER_NAME)
            << QStringLiteral("There is no default printer, which is where Print sends the page. Set a printer as the default in ") + settings() + QStringLiteral(", then choose Print again.");
        QTest::newRow("something else")      << quint32(ERROR_NOT_ENOUGH_MEMORY)  << QString();
        // clang-format on
    }
    void a_spooler_answer_reads_as_what_to_do()
    {
        QFETCH(quint32, error);
        QFETCH(QString, message);
        const PrintServiceProblem problem = ProblemFromSpoolerError(error);
        if (message.isEmpty()) {
            QCOMPARE(problem, PrintServiceProblem::None);
            return;
        }
        QCOMPARE(PrintProblemMessage(problem, QStringLiteral("Office")), message);
    }

    void a_printer_that_may_ask_its_user_gets_all_the_time_needed_data()
    {
        QTest::addColumn<QString>("ports");
        QTest::addColumn<bool>("asks");
        // clang-format off
        QTest::newRow("Microsoft Print to PDF, XPS writer") << QStringLiteral("PORTPROMPT:")                << true;
        QTest::newRow("a printer on FILE:")                 << QStringLiteral("FILE:")                      << true;
        QTest::newRow("Fax")                                << QStringLiteral("SHRFAX:")                    << true;
        QTest::newRow("OneNote")                            << QStringLiteral("nul:")                       << true;
        QTest::newRow("a parallel port")                    << QStringLiteral("LPT1:")                      << false;
        QTest::newRow("a serial port, lower case")          << QStringLiteral("com3:")                      << false;
        QTest::newRow("a network printer")                  << QStringLiteral("IP_192.168.1.20")            << false;
        QTest::newRow("a WSD printer")                      << QStringLiteral("WSD-5b1e7c39-0e3a-4c0e")     << false;
        QTest::newRow("a shared printer")                   << QStringLiteral("\\\\server\\Office")           << false;
        QTest::newRow("a USB printer")                      << QStringLiteral("USB001")                     << false;
        QTest::newRow("a pool with a file port")            << QStringLiteral("LPT1:, FILE:")               << true;
        QTest::newRow("a pool of parallel ports")           << QStringLiteral("LPT1:,LPT2:")                << false;
        // clang-format on
    }
    void a_printer_that_may_ask_its_user_gets_all_the_time_needed()
    {
        QFETCH(QString, ports);
        QFETCH(bool, asks);
        QCOMPARE(PortAsksTheUser(ports), asks);
    }

    void a_failed_document_call_reads_as_its_reason_data()
    {
        QTest::addColumn<quint32>("error");
        QTest::addColumn<bool>("qtSawFailure");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("refused");
        // clang-format off
        QTest::newRow("printed")                         << quint32(0)                     << false << false << false;
        QTest::newRow("an old code, Qt saw no failure")  << quint32(ERROR_OUT_OF_PAPER)    << false << false << false;
        QTest::newRow("failed, no code")                 << quint32(0)                     << true  << false << false;
        QTest::newRow("file name cancelled")             << quint32(ERROR_CANCELLED)       << true  << true  << false;
        QTest::newRow("out of paper")                    << quint32(ERROR_OUT_OF_PAPER)    << true  << false << true;
        QTest::newRow("access denied to the file")       << quint32(ERROR_ACCESS_DENIED)   << true  << false << true;
        QTest::newRow("disk full")                       << quint32(ERROR_DISK_FULL)       << true  << false << true;
        QTest::newRow("no words for it")                 << quint32(0x2fffffff)            << true  << false << true;
        // clang-format on
    }
    void a_failed_document_call_reads_as_its_reason()
    {
        QFETCH(quint32, error);
        QFETCH(bool, qtSawFailure);
        QFETCH(bool, cancelled);
        QFETCH(bool, refused);
        const PrintJobAnswer answer = AnswerFromJobError(error, qtSawFailure);
        QCOMPARE(answer.cancelled, cancelled);
        QCOMPARE(!answer.refusal.isEmpty(), refused);
        if (refused) {
            // The system's own words, one line, or the code where it has none.
            QVERIFY(!answer.refusal.contains(QLatin1Char('\n')));
            if (error == 0x2fffffff)
                QCOMPARE(answer.refusal, QStringLiteral("Error %1").arg(error));
        }
    }
};

QTEST_MAIN(tst_PrintServiceWindows)
#include "tst_printservice_windows.moc"
