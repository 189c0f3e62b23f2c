#pragma once
// What the program settles with the system before and while Qt starts.
//
// On Linux that is the display: which one the windows open on, a refusal in
// one line when there is none, and that same kind of line instead of Qt's
// core dump when the display named cannot be opened (displaycheck.h). On
// Windows the desktop is always there, and nothing needs settling.

#include <string>
#include <vector>

struct PlatformStart {
    // Options for Qt after the program's name ("-platform", "xcb").
    std::vector<std::string> qtOptions;
    // Not empty when there is nothing to open windows on: say this line and
    // stop with status 1.
    std::string refusal;
    // Said, with status 1, should Qt fail to open the display after all.
    std::string unreachable;
};

PlatformStart PreparePlatform();

// While an object of this class lives (around making the QApplication),
// Qt's messages are held back; a fatal one prints `failureLine` and ends the
// process with status 1. When it goes, what was held back is passed on.
class PlatformStartGuard
{
public:
    explicit PlatformStartGuard(std::string failureLine);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;
};
