#pragma once
// Colours the layout names by their role in the desktop's colour scheme,
// with their number in the Windows system colour list. Controls keep the
// role, not the colour, so they follow the scheme when it changes and take
// on whatever palette their page is given (the light one for paper).

#include <QColor>
#include <QPalette>

namespace ui {

enum class SystemColour {
    WindowBackground = 5, // the background of a document window: white in the standard scheme
    WindowText = 8,
    TitleBarText = 9, // white in the standard scheme
};

inline QPalette::ColorRole systemColourRole(SystemColour colour)
{
    switch (colour) {
    case SystemColour::WindowBackground:
        return QPalette::Base;
    case SystemColour::WindowText:
        return QPalette::Text;
    case SystemColour::TitleBarText:
        break;
    }
    // Qt's palette has no role for the title bar's text. What the layout
    // uses it for is the background of labels, whose text is the window
    // text: the document background is white in the standard scheme, as the
    // title-bar text is there, and stays readable under any other scheme.
    return QPalette::Base;
}

inline QColor systemColour(SystemColour colour, const QPalette &palette)
{
    return palette.color(systemColourRole(colour));
}

// Paper is light whatever the screen shows: dark text on white, as a
// printed document. Built here rather than asked of a style: under a
// platform theme, Fusion's standard palette is the theme's, dark included.
inline QPalette paperPalette()
{
    // From the button and window colour Qt derives the rest: white base,
    // black text, the shades between.
    const QColor grey(239, 239, 239);
    QPalette light(grey, grey);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    return light;
}

} // namespace ui
