#pragma once
// Puts the image of a window's client area on one page of the system's
// default printer, without a dialog, scaled to the printable width at the
// top left. The widgets themselves are drawn, not the screen, so a covered,
// off-screen or shrunken window prints whole; and they are drawn as vector
// graphics with real text, so the page stays sharp and searchable.

#include <QSize>
#include <QString>

class QWidget;

struct PrintResult {
    bool ok = true;
    // When not ok: what went wrong and what to do about it.
    QString title;
    QString message;
};

// `page` is the client area; `size` its size as laid out, which is what
// prints, whatever size the window has now.
PrintResult PrintPage(const QWidget &page, QSize size);
