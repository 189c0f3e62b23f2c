#include "summary/pagepicture.h"

#include <QPainter>
#include <QWidget>

// Rendering a widget straight onto a printer turns it into one bitmap at the
// printer's resolution: slow, and without any text in the document. Recorded
// into a picture and replayed, it stays vector graphics and text.
//
// Each control is drawn on its own at its place, so a window that has been
// made smaller, or lies off the screen, still prints whole. No clip is set
// while recording: a recorded clip outlives the render that set it on replay
// and hides the next control. The page's edge is clipped on replay instead.
QPicture RecordPage(const QWidget &page, QSize size)
{
    const QRect pageRect(QPoint(0, 0), size);
    QPicture picture;
    QPainter recorder(&picture);
    recorder.fillRect(pageRect, page.palette().brush(page.backgroundRole()));
    for (QObject *child : page.children()) {
        auto *control = qobject_cast<QWidget *>(child);
        // A page that was never shown has all its controls hidden; what
        // counts is whether they would show with it.
        if (!control || control->isWindow() || !control->isVisibleTo(&page))
            continue;
        // Only the part inside the page: a control reaching past the edge
        // is cut there, as on the screen. Each render sets its own clip,
        // which replaces the one a replay starts with, so the cut has to be
        // made here rather than by the printer's painter.
        const QRect inside = control->geometry().intersected(pageRect);
        if (inside.isEmpty())
            continue;
        control->render(&recorder, inside.topLeft(), QRegion(inside.translated(-control->pos())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    recorder.end();
    return picture;
}

void DrawPageFitted(QPainter &painter, const QPicture &picture, QSize size, int deviceDpi)
{
    // drawPicture already maps the picture's screen resolution onto the
    // device's; what is left is fitting the whole page, in its own
    // proportions, into the printable area of the paper.
    const QRect printable = painter.viewport();
    const qreal toDevice = qreal(deviceDpi) / picture.logicalDpiX();
    const QSizeF pageOnDevice = QSizeF(size) * toDevice;
    const qreal scale =
        qMin(printable.width() / pageOnDevice.width(), printable.height() / pageOnDevice.height());
    painter.resetTransform();
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), pageOnDevice));
    painter.drawPicture(0, 0, picture);
}
