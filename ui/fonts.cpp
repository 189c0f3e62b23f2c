#include "ui/fonts.h"

#include "ui/faces.h"

#include <QApplication>
#include <QWidget>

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
    QFont font(RequestedFace(family ? family : kDialogFont.family));
    font.setPointSizeF(pointSize > 0 ? pointSize : kDialogFont.pointSize);
    font.setBold(bold);
    adjust(font);
    font.setStyleStrategy(shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
    // A property left unset would be taken from the font the control
    // inherits, which a platform theme decides (qt6ct, for one, sets the
    // application font from its own configuration once the event loop runs).
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void SetControlFont(QWidget *control, const FontSpec &font)
{
    control->setFont(font.toFont());
}

void InstallProgramFonts()
{
    InstallFaceSubstitutes();
    QApplication::setFont(kDialogFont.toFont());
}

} // namespace ui
