// Sets the default printer to be used offline, or online again, as the
// check box "Use Printer Offline" of a printer's queue window does: Windows
// keeps it with the printer, and what Print then meets is the spooler's own
// record of it, whatever the printer behind it does.
//
//   printeroffline on|off
//
// Exit status: 0 when the printer took the setting, 1 when it did not, 2 on
// bad usage.

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int failed(const char *what)
{
    std::fprintf(stderr, "printeroffline: %s (error %lu)\n", what, GetLastError());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 || (std::strcmp(argv[1], "on") != 0 && std::strcmp(argv[1], "off") != 0)) {
        std::fprintf(stderr, "usage: printeroffline on|off\n");
        return 2;
    }
    const bool offline = std::strcmp(argv[1], "on") == 0;

    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    std::wstring name(size, L'\0');
    if (size == 0 || !GetDefaultPrinterW(name.data(), &size))
        return failed("no default printer");

    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, &access))
        return failed("cannot open the default printer");

    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    auto buffer = std::make_unique<BYTE[]>(needed > 0 ? needed : 1);
    bool set = false;
    if (needed > 0 && GetPrinterW(printer, 2, buffer.get(), needed, &needed)) {
        auto *info = reinterpret_cast<PRINTER_INFO_2W *>(buffer.get());
        if (offline)
            info->Attributes |= PRINTER_ATTRIBUTE_WORK_OFFLINE;
        else
            info->Attributes &= ~DWORD(PRINTER_ATTRIBUTE_WORK_OFFLINE);
        set = SetPrinterW(printer, 2, buffer.get(), 0);
    }
    const int status = set ? 0 : failed("the printer did not take the setting");
    ClosePrinter(printer);
    return status;
}
