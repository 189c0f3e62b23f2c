// Changes the default printer's settings as a Windows user does, for the
// print faults of the end-to-end sessions (tests/windows/print-fault.sh),
// which run it beside the real program:
//
//   printersetting offline|online|no-default
//
// offline, online: the printer's "Use Printer Offline"; no-default: no
// printer chosen as the default. Exit status: 0 when it took, 1 when it did
// not, 2 on bad usage.

#include "printjobs.h"

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc == 2) {
        if (std::strcmp(argv[1], "offline") == 0)
            return uitest::UseDefaultPrinterOffline() ? 0 : 1;
        if (std::strcmp(argv[1], "online") == 0)
            return uitest::UseDefaultPrinterOnline() ? 0 : 1;
        if (std::strcmp(argv[1], "no-default") == 0)
            return uitest::UnsetDefaultPrinter() ? 0 : 1;
    }
    std::fprintf(stderr, "usage: printersetting offline|online|no-default\n");
    return 2;
}
