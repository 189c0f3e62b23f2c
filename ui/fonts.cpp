#include "ui/fonts.h"

#include <QApplication>

namespace ui {

QFont FontSpec::toFont() const
{
    QFont font = family ? QFont(QString::fromLatin1(family)) : QApplication::font();
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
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
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

} // namespace ui
