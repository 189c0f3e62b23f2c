#include "ui/faces.h"

#include <QFont>

namespace ui {

QString RequestedFace(const char *family)
{
    return QString::fromLatin1(family);
}

void InstallFaceSubstitutes()
{
    // Liberation Sans is too wide for the tally captions ("2nd Serve Faults"
    // overflows its box); Carlito fits every caption at the given sizes.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Carlito"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Rockwell"), QStringLiteral("Roboto Slab"));
}

} // namespace ui
