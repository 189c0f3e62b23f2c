#include "ui/programstyle.h"

#include <QStyleOptionMenuItem>
#include <QWidget>

namespace ui {

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // The menu bar holds the keyboard focus only between Alt and the next
    // Alt, Escape or opened menu; a title merely under the mouse stays as
    // Fusion draws it.
    const auto *title = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuBarItem && title && (title->state & State_Selected)
        && !(title->state & State_Sunken) && widget && widget->hasFocus()) {
        QStyleOptionMenuItem reached = *title;
        reached.state |= State_Sunken; // drawn as Fusion draws an open menu's title
        QProxyStyle::drawControl(element, &reached, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QStyle *CreateProgramStyle()
{
    return new ProgramStyle;
}

} // namespace ui
