#pragma once
// Colours the layout names by their role in the desktop's colour scheme,
// with their number in the Windows system colour list.

#include <QColor>
#include <QPalette>

namespace ui {

enum class SystemColour {
    WindowBackground = 5, // the background of a document window: white in the standard scheme
    WindowText = 8,
    TitleBarText = 9, // white in the standard scheme
};

inline QColor systemColour(SystemColour colour, const QPalette &palette)
{
    switch (colour) {
    case SystemColour::WindowBackground:
        return palette.color(QPalette::Base);
    case SystemColour::WindowText:
        return palette.color(QPalette::Text);
    case SystemColour::TitleBarText:
        break;
    }
    // Qt's palette has no role for it.
    return Qt::white;
}

} // namespace ui
