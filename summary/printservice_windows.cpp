// The print service on Windows: the print spooler, asked through winspool.
// A printer can be paused, offline or in need of attention and still take
// jobs, which would then wait unseen in its queue; Print says so instead.

#include "summary/printservice_windows.h"

#include <objbase.h>
#include <windows.h>
#include <winspool.h>

#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <QSizeF>

#include <memory>
#include <string>

// Newer than MinGW's headers; the values are the Windows SDK's.
#ifndef PRINTER_STATUS_SERVER_OFFLINE
#define PRINTER_STATUS_SERVER_OFFLINE 0x02000000
#endif
#ifndef PRINTER_STATUS_DRIVER_UPDATE_NEEDED
#define PRINTER_STATUS_DRIVER_UPDATE_NEEDED 0x04000000
#endif

namespace {

struct StatusWords {
    std::uint32_t bit;
    const char *words; // follows "The printer "NAME" "
};

// The faults a person has to see to at the printer, in the order they are
// named when several are reported at once.
constexpr StatusWords kAttention[] = {
    {PRINTER_STATUS_PAPER_JAM, "has a paper jam"},
    {PRINTER_STATUS_PAPER_OUT, "is out of paper"},
    {PRINTER_STATUS_PAPER_PROBLEM, "has a problem with its paper"},
    {PRINTER_STATUS_NO_TONER, "is out of toner or ink"},
    {PRINTER_STATUS_DOOR_OPEN, "has a door open"},
    {PRINTER_STATUS_OUTPUT_BIN_FULL, "has a full output tray"},
    {PRINTER_STATUS_OUT_OF_MEMORY, "is out of memory"},
    {PRINTER_STATUS_USER_INTERVENTION, "needs someone to see to it"},
    {PRINTER_STATUS_DRIVER_UPDATE_NEEDED, "needs a driver update"},
    {PRINTER_STATUS_ERROR, "reports an error"},
};

constexpr std::uint32_t kOffline = PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE
                                   | PRINTER_STATUS_SERVER_UNKNOWN | PRINTER_STATUS_SERVER_OFFLINE;

QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// Closes a printer handle when it goes.
struct PrinterHandle {
    HANDLE handle = nullptr;
    ~PrinterHandle()
    {
        if (handle)
            ClosePrinter(handle);
    }
};

// The default printer's name; empty with the spooler's error in `error`.
std::wstring defaultPrinterName(DWORD &error)
{
    DWORD size = 0;
    if (GetDefaultPrinterW(nullptr, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        error = GetLastError();
        return {};
    }
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) {
        error = GetLastError();
        return {};
    }
    name.resize(size > 0 ? size - 1 : 0); // the size counts the closing zero
    return name;
}

// Whether any printer is set up; false with `error` set when the spooler
// could not be asked.
bool anyPrinter(DWORD &error)
{
    DWORD needed = 0, returned = 0;
    error = ERROR_SUCCESS;
    if (EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                      &returned))
        return returned > 0;
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        return needed > 0;
    error = GetLastError();
    return false;
}

void takeDefaults(const DEVMODEW &mode, PrintServiceState &state)
{
    if ((mode.dmFields & DM_PAPERSIZE) && mode.dmPaperSize > 0 && mode.dmPaperSize < DMPAPER_USER)
        state.defaultPaper = QPageSize(QPageSize::id(int(mode.dmPaperSize)));
    if (!state.defaultPaper.isValid() && (mode.dmFields & DM_PAPERWIDTH) && (mode.dmFields & DM_PAPERLENGTH)
        && mode.dmPaperWidth > 0 && mode.dmPaperLength > 0) {
        // In tenths of a millimetre, portrait.
        state.defaultPaper =
            QPageSize(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0), QPageSize::Millimeter);
    }
    state.defaultLandscape = (mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE;
}

// The printer's own defaults, when PRINTER_INFO_2 carries none.
void askDefaults(HANDLE printer, std::wstring &name, PrintServiceState &state)
{
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        return;
    auto buffer = std::make_unique<std::byte[]>(size_t(size));
    auto *mode = reinterpret_cast<DEVMODEW *>(buffer.get());
    if (DocumentPropertiesW(nullptr, printer, name.data(), mode, nullptr, DM_OUT_BUFFER) == IDOK)
        takeDefaults(*mode, state);
}

} // namespace

PrinterReadiness ReadinessFromPrinterStatus(std::uint32_t status, std::uint32_t attributes)
{
    if (status & PRINTER_STATUS_PENDING_DELETION)
        return {PrintServiceProblem::NotAcceptingJobs, {}};
    if (status & PRINTER_STATUS_PAUSED)
        return {PrintServiceProblem::Paused, {}};
    if ((status & kOffline) || (attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
        return {PrintServiceProblem::Offline, {}};
    for (const StatusWords &fault : kAttention) {
        if (status & fault.bit)
            return {PrintServiceProblem::NeedsAttention, QString::fromLatin1(fault.words)};
    }
    // Busy, printing, warming up, low on toner, saving power ...: a job
    // sent now prints.
    return {};
}

PrintServiceProblem ProblemFromSpoolerError(std::uint32_t error)
{
    switch (error) {
    case RPC_S_SERVER_UNAVAILABLE:
    case RPC_S_CALL_FAILED:
    case RPC_S_CALL_FAILED_DNE:
        return PrintServiceProblem::Unreachable;
    case ERROR_ACCESS_DENIED:
        return PrintServiceProblem::AccessDenied;
    case ERROR_INVALID_PRINTER_NAME:
    case ERROR_FILE_NOT_FOUND:
        return PrintServiceProblem::NoDefaultPrinter;
    default:
        return PrintServiceProblem::None;
    }
}

PrintServiceState CheckPrintService()
{
    DWORD error = ERROR_SUCCESS;
    if (!anyPrinter(error)) {
        const PrintServiceProblem problem = ProblemFromSpoolerError(error);
        return {problem == PrintServiceProblem::Unreachable ? problem : PrintServiceProblem::NoPrinter};
    }

    std::wstring name = defaultPrinterName(error);
    if (name.empty()) {
        const PrintServiceProblem problem = ProblemFromSpoolerError(error);
        return {problem == PrintServiceProblem::Unreachable ? problem
                                                            : PrintServiceProblem::NoDefaultPrinter};
    }

    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
    PrinterHandle printer;
    if (!OpenPrinterW(name.data(), &printer.handle, &access)) {
        printer.handle = nullptr;
        const PrintServiceProblem problem = ProblemFromSpoolerError(GetLastError());
        // Anything else Qt's own attempt will meet, and report, in turn.
        return {problem};
    }

    PrintServiceState state;
    DWORD needed = 0;
    GetPrinterW(printer.handle, 2, nullptr, 0, &needed);
    if (needed == 0) {
        askDefaults(printer.handle, name, state);
        return state;
    }
    auto buffer = std::make_unique<std::byte[]>(needed);
    if (!GetPrinterW(printer.handle, 2, reinterpret_cast<LPBYTE>(buffer.get()), needed, &needed)) {
        askDefaults(printer.handle, name, state);
        return state;
    }
    const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.get());
    state.asksWhenPrinting = PortAsksTheUser(fromWide(info->pPortName));
    const PrinterReadiness readiness = ReadinessFromPrinterStatus(info->Status, info->Attributes);
    state.problem = readiness.problem;
    state.attention = readiness.attention;
    if (info->pDevMode)
        takeDefaults(*info->pDevMode, state);
    else
        askDefaults(printer.handle, name, state);
    return state;
}

bool PortAsksTheUser(const QString &ports)
{
    static const QRegularExpression device(QStringLiteral("^(LPT|COM)[0-9]+:$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString &listed : ports.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString port = listed.trimmed();
        if (port.endsWith(QLatin1Char(':')) && !device.match(port).hasMatch())
            return true;
    }
    return false;
}

PrintJobAnswer AnswerFromJobError(std::uint32_t error, bool qtSawFailure)
{
    // The spooler answers a refused job by failing the document call that
    // hands it over; a job it took leaves nothing to ask.
    if (!qtSawFailure || error == ERROR_SUCCESS)
        return {};
    if (error == ERROR_CANCELLED)
        return {true, {}};
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0 /* the user's language, else English */, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString reason = length ? fromWide(text).trimmed() : QStringLiteral("Error %1").arg(error);
    if (text)
        LocalFree(text);
    return {false, reason};
}

PrintJobAnswer PrintServiceAnswer(QPrinter &printer, bool qtSawFailure)
{
    // Qt's print engine keeps the error code of the first document call
    // that failed (StartDoc, StartPage, EndPage, EndDoc), taken at the call
    // itself: GetLastError() here would say what Qt's clean-up did since.
    const auto jobError = QPrintEngine::PrintEnginePropertyKey(QPrintEngine::PPK_CustomBase + 0x4a45);
    return AnswerFromJobError(printer.printEngine()->property(jobError).toUInt(), qtSawFailure);
}

// A printer may put up a dialog of its own on the printing thread (a
// print-to-file printer's Save As), which needs COM there.
PrintThreadSetUp::PrintThreadSetUp()
    : undo_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

PrintThreadSetUp::~PrintThreadSetUp()
{
    if (undo_)
        CoUninitialize();
}

PrintSystemWords PrintSystemNames()
{
    return {QStringLiteral("the Print Spooler service (in Windows' Services)"),
            QStringLiteral("Windows' printer settings (Settings, Printers & scanners)")};
}
