#include "ui/glyphfitlabel.h"

#include <QPainter>

namespace ui {

int GlyphFitLabel::baseline() const
{
    const QRect ink = fontMetrics().tightBoundingRect(text());
    // The ink centred in the box's height.
    return (height() - ink.height()) / 2 - ink.top();
}

QRect GlyphFitLabel::glyphRect() const
{
    return fontMetrics().tightBoundingRect(text()).translated(0, baseline());
}

void GlyphFitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPoint(0, baseline()), text());
}

} // namespace ui
