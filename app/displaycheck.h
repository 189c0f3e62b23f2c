#pragma once
// Which display the program opens its windows on, decided from the
// environment before Qt starts, and what it says when there is none.
//
// The windows need a display where the program places them itself: the
// splash is centred and the others go where the window system puts new
// windows. Qt's Wayland platform can do neither, so on a Wayland desktop
// that also offers X (XWayland, DISPLAY set) the program asks for X, unless
// the user chose a Qt platform with QT_QPA_PLATFORM.

#include <string>
#include <string_view>

// The variables that name the desktop the program was started from.
struct DisplayEnvironment {
    std::string_view platform;       // QT_QPA_PLATFORM: the user's own choice
    std::string_view x11Display;     // DISPLAY
    std::string_view waylandDisplay; // WAYLAND_DISPLAY
};

DisplayEnvironment CurrentDisplayEnvironment();

struct DisplayChoice {
    // The Qt platform to ask for; empty leaves it to Qt, which follows
    // QT_QPA_PLATFORM.
    std::string platform;
    // Not empty when there is nothing to open windows on: say this line and
    // stop with status 1.
    std::string refusal;
};

DisplayChoice ChooseDisplay(const DisplayEnvironment &environment);

// The one line said when Qt could not open the display it was pointed at.
std::string UnreachableDisplayMessage(const DisplayEnvironment &environment, std::string_view platform);
