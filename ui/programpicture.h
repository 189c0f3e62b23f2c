#pragma once
// The program's one picture: 32 by 32 pixels, 16 colours, a 1-bit mask. It
// is the splash logo, the icon of the tally sheet and the summary page, and
// the application's window icon.

#include <QIcon>
#include <QPixmap>

namespace ui {

QPixmap ProgramPicture();
QIcon ProgramIcon();

} // namespace ui
