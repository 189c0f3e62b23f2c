#pragma once

#include <QString>

class QWidget;

namespace ui {

// The program's only way of telling the user something: a box with a title,
// a text and one OK button (the default), no icon, modal to the whole
// program. Returns when the user has closed it. The text shows as plain
// text, letter for letter, and a web address in it is never split across
// lines.
void ShowMessage(QWidget *over, const QString &title, const QString &text);

} // namespace ui
