#pragma once
// The window tables name the faces the layout was drawn with. None of them
// ships with Linux, so each is mapped onto a metric-compatible or
// narrower Debian face that fits the same boxes.

#include <QFont>

namespace ui {

struct FontSpec {
    const char *family = nullptr; // nullptr: the program's default font
    qreal pointSize = 0;
    bool bold = false;
    // Shaping kerns, as the boxes were measured with, but also joins "ft"
    // or "tt" into one glyph, which a printed page's text then loses when
    // it is copied or searched ("Soft" comes out as "So"). Off for text
    // that has room to spare.
    bool shaped = true;

    QFont toFont() const;
};

// Registers the substitutions and makes the small dialog face the default
// for every control that names no font. Call once, before any window exists.
void InstallProgramFonts();

} // namespace ui
