#include "ui/fonts.h"

#include <QApplication>

namespace ui {

namespace {
// Hinting that moves letters sideways would make a caption narrower on
// screen than on paper; hinting only in height keeps both at the face's own
// widths.
void adjust(QFont &font)
{
    font.setHintingPreference(QFont::PreferVerticalHinting);
}
} // namespace

QFont FontSpec::toFont() const
{
    QFont font = family ? QFont(QString::fromLatin1(family)) : QApplication::font();
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    adjust(font);
    if (!shaped)
        font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void InstallProgramFonts()
{
    // Liberation Sans is too wide for the tally captions ("2nd Serve Faults"
    // overflows its box); Carlito fits every caption at the given sizes.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Carlito"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Rockwell"), QStringLiteral("Roboto Slab"));

    // The layout is sized for a small dialog font at 8 pt.
    QFont dialogFont(QStringLiteral("MS Sans Serif"), 8);
    adjust(dialogFont);
    QApplication::setFont(dialogFont);
}

} // namespace ui
