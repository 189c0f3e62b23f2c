#include "ui/programstyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace ui {

namespace {

// How bright a colour looks, 0 (black) to 255 (white).
int luminance(const QColor &colour)
{
    return qGray(colour.rgb());
}

// Two colours closer in luminance than this make a one-pixel line hard to
// see. Fusion's outline on the standard scheme differs by 68 from the window
// grey and by 84 from white.
constexpr int kVisibleDifference = 40;

// What the box stands on: its parent's background.
QColor surfaceAround(const QWidget *box, const QPalette &palette)
{
    const QWidget *parent = box ? box->parentWidget() : nullptr;
    if (!parent)
        return palette.color(QPalette::Window); // what Fusion expects a box on
    return parent->palette().color(parent->backgroundRole());
}

// A third of the way from the surface to the text colour, as far as
// Fusion's outline lies from a white page towards black text.
QColor outlineOn(const QColor &surface, const QColor &text)
{
    const auto third = [](int from, int to) { return from + (to - from) / 3; };
    return QColor(third(surface.red(), text.red()), third(surface.green(), text.green()),
                  third(surface.blue(), text.blue()));
}

} // namespace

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

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion outlines a text box in a shade a little darker than the Window
    // colour, made for boxes on a window. A page in the Base colour, such as
    // the summary page, is about as dark as that shade under a dark scheme,
    // and its boxes vanish into it. There the outline is drawn again in a
    // colour that stands out from the page. A focused box keeps Fusion's
    // outline, which comes from the Highlight colour.
    if (element != PE_FrameLineEdit || (option->state & State_HasFocus))
        return;
    const QColor surface = surfaceAround(widget, option->palette);
    const QColor fusionOutline = option->palette.color(QPalette::Window).darker(140);
    if (qAbs(luminance(fusionOutline) - luminance(surface)) >= kVisibleDifference)
        return;
    painter->save();
    // The same line as Fusion's, over it.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setPen(outlineOn(surface, option->palette.color(QPalette::Text)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(option->rect.adjusted(0, 0, -1, -1), 2, 2);
    painter->restore();
}

QStyle *CreateProgramStyle()
{
    return new ProgramStyle;
}

} // namespace ui
