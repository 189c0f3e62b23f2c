// Windows: the desktop is always there; Qt starts on it as it is, but for
// dark mode. Qt 6.4 on its own gives a dark title bar over light windows;
// asked to, it follows Windows' dark mode in the windows too, as the program
// follows a dark desktop on Linux. Paper stays light either way.

#include "app/platformstart.h"

PlatformStart PreparePlatform()
{
    PlatformStart start;
    start.qtOptions = {"-platform", "windows:darkmode=2"};
    return start;
}

PlatformStartGuard::PlatformStartGuard(std::string /*failureLine*/)
{
}

PlatformStartGuard::~PlatformStartGuard() = default;
