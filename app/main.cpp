// Korvane Dediri Pro: a courtside tally of one tennis player's serves and
// points.
//
// Start-up shows the splash window and nothing else; its timer hands over to
// the tally sheet (Mainform). From then on every change of a spinner writes
// its count into its box, File, View Summary turns the fourteen box texts
// into the seventeen figures of the summary page (Form2), and Print puts that
// page on the default printer. The program ends by File, Exit, or when its
// last window is unloaded.

#include "app/frmsplash.h"
#include "app/platformstart.h"
#include "ui/programlook.h"
#include "ui/windowlifetime.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    PlatformStart start = PreparePlatform();
    if (!start.refusal.empty()) {
        std::fprintf(stderr, "%s\n", start.refusal.c_str());
        return 1;
    }

    // The program takes no command line: Qt's own options (-reverse,
    // -style, -platform, -qwindowgeometry ...) would change its windows, so
    // Qt is shown the program's name alone, and the options settled above.
    // What a desktop sets through the environment still applies.
    std::string programName = argc > 0 && argv[0] ? argv[0] : "korvane";
    std::vector<char *> qtArguments{programName.data()};
    for (std::string &option : start.qtOptions)
        qtArguments.push_back(option.data());
    int qtArgumentCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);

    auto guard = std::make_unique<PlatformStartGuard>(std::move(start.unreachable));
    QApplication app(qtArgumentCount, qtArguments.data());
    guard.reset();

    QApplication::setApplicationName(QStringLiteral("korvane"));
    QApplication::setApplicationDisplayName(QString());
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVANE_APP_ID));
    // Whether the program goes on is the loaded windows' business, not the
    // visible ones'.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::ApplyProgramLook();
    QObject::connect(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded, &app,
                     &QCoreApplication::quit);

    ui::show<frmSplash>();
    const int status = QApplication::exec();

    // Windows unloaded on the way out are still queued for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
