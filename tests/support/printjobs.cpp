#include "printjobs.h"

#include "unixtools.h"

#include "summary/pageprinter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <QPageSize>

#include <algorithm>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#include <winspool.h>
#endif

namespace uitest {

QString printOut()
{
    return qEnvironmentVariable("KORVANE_TEST_PRINT_OUT");
}

QStringList printedFiles()
{
    // By job number, which the names do not sort by ("10-..." before "9-...").
    QStringList files = QDir(printOut()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('-'), 0, 0).toInt() < b.section(QLatin1Char('-'), 0, 0).toInt();
    });
    return files;
}

QString waitForJob(int count)
{
    // A job is complete once the printer has written the whole file. A
    // large page through Wine's printer driver, the print service and the
    // printer can take tens of seconds on a busy machine; only a job that
    // never comes takes two minutes.
    QString newest;
    const bool arrived = QTest::qWaitFor(
        [&] {
            const QStringList files = printedFiles();
            if (files.size() < count)
                return false;
            newest = QDir(printOut()).filePath(files.last());
            QFile file(newest);
            return file.open(QIODevice::ReadOnly) && file.size() > 0
                   && QByteArray(file.readAll()).trimmed().endsWith("%%EOF");
        },
        120000);
    return arrived ? newest : QString();
}

#ifdef Q_OS_WIN
namespace {

// The default printer's PRINTER_INFO_2, changed by `change` and stored
// back with SetPrinter, as the printer's settings pages do.
template<class Change>
bool changeDefaultPrinter(Change change)
{
    wchar_t name[512];
    DWORD size = 512;
    if (!GetDefaultPrinterW(name, &size)) {
        qWarning() << "no default printer:" << GetLastError();
        return false;
    }
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name, &printer, &access)) {
        qWarning() << "OpenPrinter failed:" << GetLastError();
        return false;
    }
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    auto buffer = std::make_unique<BYTE[]>(needed);
    bool ok = GetPrinterW(printer, 2, buffer.get(), needed, &needed);
    auto *info = reinterpret_cast<PRINTER_INFO_2W *>(buffer.get());
    if (ok && change(*info)) {
        info->pSecurityDescriptor = nullptr; // left as it is
        ok = SetPrinterW(printer, 2, buffer.get(), 0);
    }
    if (!ok)
        qWarning() << "SetPrinter failed:" << GetLastError();
    ClosePrinter(printer);
    return ok;
}

} // namespace

bool UnsetDefaultPrinter()
{
    // Where Windows keeps the user's default printer.
    const LSTATUS status = RegDeleteKeyValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"Device");
    wchar_t name[512];
    DWORD size = 512;
    return status == ERROR_SUCCESS && !GetDefaultPrinterW(name, &size);
}

bool UseDefaultPrinterOffline()
{
    return changeDefaultPrinter([](PRINTER_INFO_2W &info) {
        info.Attributes |= PRINTER_ATTRIBUTE_WORK_OFFLINE;
        return true;
    });
}

bool UseDefaultPrinterOnline()
{
    return changeDefaultPrinter([](PRINTER_INFO_2W &info) {
        info.Attributes &= ~DWORD(PRINTER_ATTRIBUTE_WORK_OFFLINE);
        return true;
    });
}
#endif

bool SetDefaultPaper(const QString &media, bool landscape)
{
#ifdef Q_OS_WIN
    const QPageSize paper = MediaPageSize(media);
    if (!paper.isValid() || paper.windowsId() == 0) {
        qWarning() << "no Windows paper for" << media;
        return false;
    }
    return changeDefaultPrinter([&](PRINTER_INFO_2W &info) {
        if (!info.pDevMode)
            return false;
        info.pDevMode->dmPaperSize = short(paper.windowsId());
        info.pDevMode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        info.pDevMode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        return true;
    });
#else
    const ToolRun run =
        RunTool(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), qEnvironmentVariable("KORVANE_TEST_PRINTER"), QStringLiteral("-o"),
                 QStringLiteral("media-default=") + media, QStringLiteral("-o"),
                 QStringLiteral("orientation-requested-default=")
                     + (landscape ? QLatin1Char('4') : QLatin1Char('3'))});
    if (!run.ok)
        qWarning() << "lpadmin failed:" << run.errors;
    return run.ok;
#endif
}

} // namespace uitest
