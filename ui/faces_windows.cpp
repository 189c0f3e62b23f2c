#include "ui/faces.h"

#include <QFont>
#include <QStringList>

#include <cstring>

namespace ui {

QString RequestedFace(const char *family)
{
    // Microsoft Sans Serif has MS Sans Serif's widths in outline form, so
    // the captions fit the same boxes at any size and on paper.
    if (std::strcmp(family, "MS Sans Serif") == 0)
        return QStringLiteral("Microsoft Sans Serif");
    return QString::fromLatin1(family);
}

void InstallFaceSubstitutes()
{
    // Rockwell comes with Office, not with Windows; Windows 10 and 11 offer
    // Rockwell Nova, and every Windows has a serif face narrower than both.
    QFont::insertSubstitutions(QStringLiteral("Rockwell"),
                               {QStringLiteral("Rockwell Nova"), QStringLiteral("Times New Roman")});
}

} // namespace ui
