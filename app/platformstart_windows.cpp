// Windows: the desktop is always there; Qt starts on it as it is, but for
// dark mode. Qt 6.4 on its own gives a dark title bar over light windows;
// asked to, it follows Windows' dark mode in the windows too, as the program
// follows a dark desktop on Linux. Paper stays light either way.
//
// Qt's -platform option outranks QT_QPA_PLATFORM, so it is given only when
// the environment names no platform: a platform set there still applies.

#include "app/platformstart.h"

#include <cstdlib>

PlatformStart PreparePlatform()
{
    PlatformStart start;
    const char *chosen = std::getenv("QT_QPA_PLATFORM");
    if (!chosen || !*chosen)
        start.qtOptions = {"-platform", KORVANE_WINDOWS_PLATFORM};
    return start;
}

PlatformStartGuard::PlatformStartGuard(std::string /*failureLine*/)
{
}

PlatformStartGuard::~PlatformStartGuard() = default;
