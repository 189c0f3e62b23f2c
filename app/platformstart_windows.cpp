// Windows: the desktop is always there; Qt starts on it as it is.

#include "app/platformstart.h"

PlatformStart PreparePlatform()
{
    return {};
}

PlatformStartGuard::PlatformStartGuard(std::string /*failureLine*/)
{
}

PlatformStartGuard::~PlatformStartGuard() = default;
