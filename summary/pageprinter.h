#pragma once
// Puts the image of a window's client area on one page of the system's
// default printer, without a dialog, on the queue's default paper in its
// default orientation: the whole page, in its own proportions, as large as
// the printable area allows, at its top left. The widgets themselves are
// drawn, not the screen, so a covered, off-screen or shrunken window prints
// whole; and they are drawn as vector graphics with real text, so the page
// stays sharp and searchable. What reaches past the page's edge is cut there.

#include <QPageSize>
#include <QSize>
#include <QString>

class QWidget;

struct PrintResult {
    bool ok = true;
    // When not ok: what went wrong and what to do about it.
    QString title;
    QString message;
};

// The paper a print service's media name stands for ("iso_a4_210x297mm");
// invalid when the name gives no size.
QPageSize MediaPageSize(const QString &media);

// `page` is the client area; `size` its size as laid out, which is what
// prints, whatever size the window has now.
PrintResult PrintPage(const QWidget &page, QSize size);
