#include "ui/spinner.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace ui {

Spinner::Spinner(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setRange(0, kMaximum);
    setSingleStep(1);
    setPageStep(1);
    // Scroll bars take no focus by default; a spinner is in the tab order.
    setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's own menu (Scroll here, Top, Bottom, ...) would let one
    // stray right-click reset a count without a word. Preventing it, rather
    // than passing the request on, keeps any menu of a window from showing
    // over a spinner either.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void Spinner::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    // The style draws no focus for a scroll bar; without a mark the keyboard
    // user cannot tell which spinner the Up and Down keys move.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace ui
