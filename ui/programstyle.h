#pragma once
// Qt's Fusion style, with two changes. A menu title the keyboard has reached
// is highlighted: Fusion lights a title only while its menu is open, so after
// Alt (and Left or Right) nothing on screen showed where the keyboard was.
// And a text box's outline stands out from the surface around the box under
// any colour scheme (see drawPrimitive).

#include <QProxyStyle>

namespace ui {

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// A new ProgramStyle, for QApplication::setStyle, which takes it over.
QStyle *CreateProgramStyle();

} // namespace ui
