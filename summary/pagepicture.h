#pragma once
// The summary page as paper gets it, wherever the paper comes from: recorded
// from the page's controls as a picture (vector graphics and real text), and
// drawn whole onto a page of paper, in its own proportions, as large as the
// printable area allows, at its top left.

#include <QPicture>
#include <QSize>

class QPainter;
class QWidget;

// `page` is the client area; `size` its size as laid out, which is what is
// recorded, whatever size the window has now.
QPicture RecordPage(const QWidget &page, QSize size);

// Draws `picture`, a page recorded at `size`, onto `painter`, whose viewport
// is the printable area of the paper and whose device has `deviceDpi` dots
// an inch. What reaches past the page's edge is cut there.
void DrawPageFitted(QPainter &painter, const QPicture &picture, QSize size, int deviceDpi);
