#include "app/displaycheck.h"
#include "app/platformstart.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

constexpr std::string_view kWithoutScreen =
    "Start it from a desktop session, or without a screen as: xvfb-run -a korvane";

std::string NoDisplayMessage()
{
    return "korvane: no display to open its windows on (DISPLAY is not set). " + std::string(kWithoutScreen);
}

// What Qt said while the application object was being made.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::string failureLine;
QList<HeldMessage> held;

void holdOrFail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", failureLine.c_str());
        std::fflush(stderr);
        // Half a QApplication exists: no destructors, no atexit handlers.
        _exit(1);
    }
    held.append({type, QByteArray(context.category), text});
}

} // namespace

DisplayEnvironment CurrentDisplayEnvironment()
{
    return {environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY")};
}

DisplayChoice ChooseDisplay(const DisplayEnvironment &env)
{
    if (!env.platform.empty()) {
        // The user's choice stands; only X without an X display is hopeless
        // before it starts.
        if (env.platform.starts_with("xcb") && env.x11Display.empty())
            return {{}, NoDisplayMessage()};
        return {};
    }
    if (!env.x11Display.empty())
        return {"xcb", {}};
    if (!env.waylandDisplay.empty())
        return {"wayland", {}};
    return {{}, NoDisplayMessage()};
}

std::string UnreachableDisplayMessage(const DisplayEnvironment &env, std::string_view platform)
{
    if (platform.empty())
        platform = env.platform;
    std::string what;
    if (platform.starts_with("xcb"))
        what = "the display " + std::string(env.x11Display) + " (DISPLAY)";
    else if (platform.starts_with("wayland"))
        what = "the Wayland display "
               + std::string(env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay)
               + " (WAYLAND_DISPLAY)";
    else
        what = "a display through Qt's platform \"" + std::string(platform) + "\" (QT_QPA_PLATFORM)";
    return "korvane: cannot open " + what + ". " + std::string(kWithoutScreen);
}

PlatformStart PreparePlatform()
{
    const DisplayEnvironment environment = CurrentDisplayEnvironment();
    DisplayChoice display = ChooseDisplay(environment);
    PlatformStart start;
    start.refusal = std::move(display.refusal);
    if (!display.platform.empty())
        start.qtOptions = {"-platform", display.platform};
    start.unreachable = UnreachableDisplayMessage(environment, display.platform);
    // A display server that goes away leaves its socket closed under the
    // program's next write, and the signal for that would end the program
    // unannounced; ignored, the write fails and Qt reports the lost
    // connection and ends with status 1.
    std::signal(SIGPIPE, SIG_IGN);
    return start;
}

PlatformStartGuard::PlatformStartGuard(std::string line)
{
    failureLine = std::move(line);
    held.clear();
    previousHandler = qInstallMessageHandler(holdOrFail);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    held.clear();
}
