// What Print says for the printer states and spooler answers Windows has and
// Wine cannot show: a printer paused, offline, out of paper or otherwise in
// need of attention, the spooler stopped, access denied. The spooler reports
// them as status bits and error codes; the user reads the sentence.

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
        QTest::addColumn<QString>("message"); // empty: printing goes ahead
        const QString paused = QStringLiteral("The printer \"Office\" is paused. Resume printing in ")
                               + settings() + QStringLiteral(", then choose Print again.");
        const QString offline =
            QStringLiteral("The printer \"Office\" is offline. Switch it on and connect it, and in ")
            + settings()
            + QStringLiteral(" make sure it is not set to be used offline, then choose Print again.");
        const auto attention = [](const char *what) {
            return QStringLiteral("The printer \"Office\" ") + QLatin1String(what)
                   + QStringLiteral(". See to the printer, then choose Print again.");
        };
        // clang-format off
        QTest::newRow("ready")                       << quint32(0)                                  << quint32(0) << QString();
        QTest::newRow("printing")                    << quint32(PRINTER_STATUS_PRINTING)            << quint32(0) << QString();
        QTest::newRow("busy and warming up")         << quint32(PRINTER_STATUS_BUSY | PRINTER_STATUS_WARMING_UP) << quint32(0) << QString();
        QTest::newRow("low on toner")                << quint32(PRINTER_STATUS_TONER_LOW)           << quint32(0) << QString();
        QTest::newRow("saving power")                << quint32(PRINTER_STATUS_POWER_SAVE)          << quint32(0) << QString();
        QTest::newRow("paused")                      << quint32(PRINTER_STATUS_PAUSED)              << quint32(0) << paused;
        QTest::newRow("paused and out of paper")     << quint32(PRINTER_STATUS_PAUSED | PRINTER_STATUS_PAPER_OUT) << quint32(0) << paused;
        QTest::newRow("offline")                     << quint32(PRINTER_STATUS_OFFLINE)             << quint32(0) << offline;
        QTest::newRow("not available")               << quint32(PRINTER_STATUS_NOT_AVAILABLE)       << quint32(0) << offline;
        QTest::newRow("set to be used offline")      << quint32(0)                                  << quint32(PRINTER_ATTRIBUTE_WORK_OFFLINE) << offline;
        QTest::newRow("paper jam")                   << quint32(PRINTER_STATUS_PAPER_JAM)           << quint32(0) << attention("has a paper jam");
        QTest::newRow("out of paper")                << quint32(PRINTER_STATUS_PAPER_OUT)           << quint32(0) << attention("is out of paper");
        QTest::newRow("no toner")                    << quint32(PRINTER_STATUS_NO_TONER)            << quint32(0) << attention("is out of toner or ink");
        QTest::newRow("door open")                   << quint32(PRINTER_STATUS_DOOR_OPEN)           << quint32(0) << attention("has a door open");
        QTest::newRow("output tray full")            << quint32(PRINTER_STATUS_OUTPUT_BIN_FULL)     << quint32(0) << attention("has a full output tray");
        QTest::newRow("needs someone")               << quint32(PRINTER_STATUS_USER_INTERVENTION)   << quint32(0) << attention("needs someone to see to it");
        QTest::newRow("an error, nothing more said") << quint32(PRINTER_STATUS_ERROR)               << quint32(0) << attention("reports an error");
        QTest::newRow("an error and a paper jam")    << quint32(PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM) << quint32(0) << attention("has a paper jam");
        QTest::newRow("being removed")               << quint32(PRINTER_STATUS_PENDING_DELETION)    << quint32(0)
            << QStringLiteral("The printer \"Office\" is not accepting print jobs. Let it accept jobs again in ") + settings() + QStringLiteral(", then choose Print again.");
        // clang-format on
    }
    void a_printer_state_reads_as_what_to_do()
    {
        QFETCH(quint32, status);
        QFETCH(quint32, attributes);
        QFETCH(QString, message);
        const PrinterReadiness readiness = ReadinessFromPrinterStatus(status, attributes);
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
};

QTEST_MAIN(tst_PrintServiceWindows)
#include "tst_printservice_windows.moc"
