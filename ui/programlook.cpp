#include "ui/programlook.h"

#include "ui/fonts.h"
#include "ui/programpicture.h"
#include "ui/programstyle.h"

#include <QApplication>

namespace ui {

void ApplyProgramLook()
{
    // Some platform styles (Qt's Windows style, KDE's) draw a 17 pixel
    // scroll bar with no arrows at all, which would leave a spinner with
    // nothing to click. Fusion draws both.
    QApplication::setStyle(CreateProgramStyle());
    InstallProgramFonts();
    QApplication::setWindowIcon(ProgramIcon());
}

} // namespace ui
