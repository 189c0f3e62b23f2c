#pragma once
// The window tables name the faces the layout was drawn with; where each
// comes from on this system is faces.h's business.
//
// Every control is given its font outright (SetControlFont), never left to
// inherit one: a desktop's platform theme replaces the application font (and
// the fonts Qt keeps per widget class) with the desktop's own, also after
// start-up, and the boxes of the tables have no room for a larger face.

#include <QFont>

class QWidget;

namespace ui {

struct FontSpec {
    const char *family = nullptr; // nullptr: the program's small dialog face
    qreal pointSize = 0;          // 0: the small dialog size
    bool bold = false;
    // Shaping kerns, as the boxes were measured with, but also joins "ft"
    // or "tt" into one glyph, which a printed page's text then loses when
    // it is copied or searched ("Soft" comes out as "So"). Off for text
    // that has room to spare.
    bool shaped = true;

    // Complete in every property, so nothing of it is filled in from the
    // application's or the desktop's font.
    QFont toFont() const;
};

// The small dialog font the layouts are sized for: what a control gets where
// its window's table names no font.
inline constexpr FontSpec kDialogFont{"MS Sans Serif", 8};

// Gives the control this font, and keeps it whatever font the desktop's
// theme sets for the application or for the control's class.
void SetControlFont(QWidget *control, const FontSpec &font);

// Registers the substitutions and makes the small dialog face the default
// for what the program does not build itself (message boxes, tool tips).
// Call once, before any window exists.
void InstallProgramFonts();

} // namespace ui
