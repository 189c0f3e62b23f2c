#pragma once
// Builders for the kinds of control the window tables hold. Each takes the
// control's name (its objectName, which the tests look it up by), its
// container and its place in twips.

#include "ui/fonts.h"
#include "ui/systemcolours.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QString>

#include <optional>
#include <span>

class QLabel;
class QMainWindow;
class QPixmap;
class QWidget;

namespace ui {

class FrameBox;
class Spinner;

struct LabelLook {
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // An auto-size label takes the size of its text; a right-aligned one
    // keeps its right edge where the table puts it.
    bool autoSize = false;
    // An opaque label paints this colour behind its text; without one the
    // label shows what lies behind it.
    std::optional<SystemColour> background;
    // One line, placed by its letters rather than its font's line height.
    bool fitGlyphs = false;
};

QLabel *addLabel(QWidget *container, const char *name, const QString &caption, TwipsRect at,
                 const LabelLook &look = {});
FrameBox *addFrame(QWidget *container, const char *name, const QString &caption, TwipsRect at);
// A text box shows the start of its text whenever the user is not editing it.
TextBox *addTextBox(QWidget *container, const char *name, const QString &text, TwipsRect at);
Spinner *addSpinner(QWidget *container, const char *name, TwipsRect at);
// The picture is stretched to fill the box, aspect not kept.
QLabel *addImage(QWidget *container, const char *name, const QPixmap &picture, TwipsRect at);
// A straight line, one pixel wide, in the window-text colour.
QWidget *addLine(QWidget *container, const char *name, QPoint fromTwips, QPoint toTwips);

// The client area of a window with a menu bar: the part below the menu bar
// that holds the controls, named "client".
QWidget *addClientArea(QMainWindow *window);
// Sizes the window so that its client area has the given size; call it once
// the menu bar is built, since the window is that much taller.
void sizeClientArea(QMainWindow *window, TwipsRect area);

// Tab moves the focus through the named controls in this order, and the
// first of them has the focus when the window opens.
void chainTabOrder(QWidget *container, std::span<const char *const> names);

} // namespace ui
