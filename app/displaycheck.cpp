#include "app/displaycheck.h"

#include <cstdlib>
#include <string_view>

namespace {
std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}
} // namespace

std::string MissingDisplayMessage()
{
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    const bool wantsX = platform.empty() || platform.starts_with("xcb");
    if (!wantsX || !environment("DISPLAY").empty())
        return {};
    if (platform.empty() && !environment("WAYLAND_DISPLAY").empty())
        return {};
    return "korvane: no display to open its windows on (DISPLAY is not set). "
           "Start it from a desktop session, or without a screen as: xvfb-run -a korvane";
}
