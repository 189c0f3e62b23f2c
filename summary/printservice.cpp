#include "summary/printservice.h"

#include <cups/cups.h>

#include <cstring>

namespace {
// Connecting to a local socket answers at once; a remote server named in
// CUPS_SERVER gets a moment, not the default 30 s.
constexpr int kConnectTimeoutMs = 3000;
} // namespace

PrintServiceState CheckPrintService()
{
    http_t *connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                      1, kConnectTimeoutMs, nullptr);
    if (!connection)
        return {PrintServiceProblem::Unreachable};

    PrintServiceState state;
    cups_dest_t *dest = cupsGetNamedDest(connection, nullptr, nullptr);
    if (!dest) {
        state.problem = cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                          ? PrintServiceProblem::Unreachable
                          : PrintServiceProblem::NoDefaultPrinter;
    } else {
        const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (accepting && (std::strcmp(accepting, "false") == 0 || std::strcmp(accepting, "0") == 0))
            state.problem = PrintServiceProblem::NotAcceptingJobs;
        cupsFreeDests(1, dest);
    }
    httpClose(connection);
    return state;
}

QString LastPrintServiceRefusal()
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}
