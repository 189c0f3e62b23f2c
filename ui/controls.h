#pragma once
// Builders for the kinds of control the window tables hold. Each takes the
// control's name (its objectName, which the tests look it up by), its
// container and its place in twips.

#include "ui/fonts.h"
#include "ui/systemcolours.h"
#include "ui/twips.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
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
QLineEdit *addTextBox(QWidget *container, const char *name, const QString &text, TwipsRect at);
Spinner *addSpinner(QWidget *container, const char *name, TwipsRect at);
// The picture is stretched to fill the box, aspect not kept.
QLabel *addImage(QWidget *container, const char *name, const QPixmap &picture, TwipsRect at);
// A straight line, one pixel wide, in the window-text colour.
QWidget *addLine(QWidget *container, const char *name, QPoint fromTwips, QPoint toTwips);

} // namespace ui
