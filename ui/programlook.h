#pragma once

namespace ui {

// The look every window of the program shares: Qt's Fusion style, the font
// substitutions and the program icon. Call once, right after QApplication is
// made and before any window exists.
void ApplyProgramLook();

} // namespace ui
