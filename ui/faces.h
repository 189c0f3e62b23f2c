#pragma once
// Where the faces the windows were drawn with come from on this system.
//
// Linux ships none of them: each is mapped onto a metric-compatible or
// narrower Debian face that fits the same boxes (faces_linux.cpp). Windows
// ships them, but "MS Sans Serif" is a bitmap face in a few fixed sizes,
// which neither scales on a high-DPI screen nor prints; its outline twin,
// drawn to the same widths, stands in (faces_windows.cpp).

#include <QString>

namespace ui {

// The face to ask the system for where a window's table names `family`.
QString RequestedFace(const char *family);

// Registers the faces that stand in where a requested one is missing. Call
// once, before any window exists.
void InstallFaceSubstitutes();

} // namespace ui
