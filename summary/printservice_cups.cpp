// The print service on Linux: CUPS, asked directly.

#include "summary/pageprinter.h"
#include "summary/printservice.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QPrinter>
#include <QStringList>

#include <cstring>

namespace {

// Connecting to a local socket answers at once; a remote server named in
// CUPS_SERVER gets a moment, not the default 30 s.
constexpr int kConnectTimeoutMs = 3000;

// libcups, with the TLS, Kerberos and Avahi libraries it pulls in, is loaded
// on the first Print rather than at start-up, where it would cost more time
// than the whole rest of the program. Qt's own print plugin loads the same
// library, so the last-error state asked for here is the one its job left.
struct Cups {
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::cupsGetNamedDest) namedDest = nullptr;
    decltype(&::cupsGetOption) option = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;

    bool usable() const { return lastErrorString != nullptr; }
};

template<class Function>
bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

Cups loadCups()
{
    Cups cups;
    void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return cups;
    Cups found;
    if (resolve(library, "cupsServer", found.server) && resolve(library, "ippPort", found.port)
        && resolve(library, "cupsEncryption", found.encryption)
        && resolve(library, "httpConnect2", found.connect) && resolve(library, "httpClose", found.close)
        && resolve(library, "cupsGetNamedDest", found.namedDest)
        && resolve(library, "cupsGetOption", found.option)
        && resolve(library, "cupsFreeDests", found.freeDests)
        && resolve(library, "cupsLastError", found.lastError)
        && resolve(library, "cupsLastErrorString", found.lastErrorString))
        cups = found;
    return cups;
}

const Cups &cups()
{
    static const Cups loaded = loadCups();
    return loaded;
}

struct ReasonWords {
    const char *reason; // printer-state-reasons keyword, without its level
    PrintServiceProblem problem;
    const char *words; // with NeedsAttention: follows "The printer "NAME" "
};

// The reasons a person has to see to at the printer, in the order they are
// named when several are reported at once.
constexpr ReasonWords kReasons[] = {
    {"offline", PrintServiceProblem::Offline, ""},
    {"shutdown", PrintServiceProblem::Offline, ""},
    {"media-jam", PrintServiceProblem::NeedsAttention, "has a paper jam"},
    {"media-empty", PrintServiceProblem::NeedsAttention, "is out of paper"},
    {"media-needed", PrintServiceProblem::NeedsAttention, "is out of paper"},
    {"toner-empty", PrintServiceProblem::NeedsAttention, "is out of toner or ink"},
    {"marker-supply-empty", PrintServiceProblem::NeedsAttention, "is out of toner or ink"},
    {"door-open", PrintServiceProblem::NeedsAttention, "has a door open"},
    {"cover-open", PrintServiceProblem::NeedsAttention, "has a door open"},
    {"interlock-open", PrintServiceProblem::NeedsAttention, "has a door open"},
    {"output-area-full", PrintServiceProblem::NeedsAttention, "has a full output tray"},
};

// A stopped queue, or a printer that reports why it cannot print now,
// from the queue's "printer-state" and "printer-state-reasons". Reasons
// that are only warnings or reports ("media-low-warning") print anyway;
// a printer that says it is offline does so in a report.
void readPrinterState(const char *state, const char *reasons, PrintServiceState &into)
{
    if (state && std::strcmp(state, "5") == 0) {
        into.problem = PrintServiceProblem::Paused;
        return;
    }
    const QStringList said = QString::fromUtf8(reasons).split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool someError = false;
    for (const ReasonWords &known : kReasons) {
        for (const QString &reason : said) {
            const QString keyword = reason.trimmed();
            const QString name = QString::fromLatin1(known.reason);
            const bool offline = known.problem == PrintServiceProblem::Offline;
            if (keyword == name || keyword == name + QLatin1String("-error")
                || (offline && keyword == name + QLatin1String("-report"))) {
                into.problem = known.problem;
                into.attention = QString::fromLatin1(known.words);
                return;
            }
            someError = someError || keyword.endsWith(QLatin1String("-error"));
        }
    }
    if (someError) {
        into.problem = PrintServiceProblem::NeedsAttention;
        into.attention = QStringLiteral("reports an error");
    }
}

} // namespace

PrintServiceState CheckPrintService()
{
    const Cups &api = cups();
    if (!api.usable())
        return {PrintServiceProblem::Unreachable};

    http_t *connection = api.connect(api.server(), api.port(), nullptr, AF_UNSPEC, api.encryption(), 1,
                                     kConnectTimeoutMs, nullptr);
    if (!connection)
        return {PrintServiceProblem::Unreachable};

    PrintServiceState state;
    cups_dest_t *dest = api.namedDest(connection, nullptr, nullptr);
    if (!dest) {
        // CUPS names no default only when it knows no printer at all.
        state.problem = api.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                            ? PrintServiceProblem::Unreachable
                            : PrintServiceProblem::NoPrinter;
    } else {
        const char *accepting = api.option("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (accepting && (std::strcmp(accepting, "false") == 0 || std::strcmp(accepting, "0") == 0))
            state.problem = PrintServiceProblem::NotAcceptingJobs;
        else
            readPrinterState(api.option("printer-state", dest->num_options, dest->options),
                             api.option("printer-state-reasons", dest->num_options, dest->options), state);
        state.defaultPaper =
            MediaPageSize(QString::fromUtf8(api.option("media", dest->num_options, dest->options)));
        // 4 is landscape, 5 landscape turned the other way.
        const char *orientation = api.option("orientation-requested", dest->num_options, dest->options);
        state.defaultLandscape =
            orientation && (std::strcmp(orientation, "4") == 0 || std::strcmp(orientation, "5") == 0);
        api.freeDests(1, dest);
    }
    api.close(connection);
    return state;
}

PrintJobAnswer PrintServiceAnswer(QPrinter & /*printer*/,
                                  bool /*qtSawFailure: Qt's CUPS printing reports nothing*/)
{
    // libcups keeps its last error for each thread: this is the thread Qt
    // printed on.
    const Cups &api = cups();
    if (!api.usable() || api.lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return {false, QString::fromUtf8(api.lastErrorString())};
}

// Nothing to set up: CUPS asks no one anything while it prints.
PrintThreadSetUp::PrintThreadSetUp() = default;
PrintThreadSetUp::~PrintThreadSetUp() = default;

PrintSystemWords PrintSystemNames()
{
    return {QStringLiteral("the system's print service (CUPS)"),
            QStringLiteral("the system's printer settings")};
}
