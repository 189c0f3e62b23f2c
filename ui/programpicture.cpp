#include "ui/programpicture.h"

#include "ui/korvane.xpm"

namespace ui {

QPixmap ProgramPicture()
{
    return QPixmap(korvane_xpm);
}

QIcon ProgramIcon()
{
    return QIcon(ProgramPicture());
}

} // namespace ui
