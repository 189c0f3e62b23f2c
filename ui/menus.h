#pragma once
// Menu titles and entries carry their names as objectName. No entry has an
// access key or a shortcut, so captions are taken as plain text.

#include <QString>

#include <functional>

class QMenu;
class QMenuBar;

namespace ui {

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption);
void addMenuEntry(QMenu *menu, const char *name, const QString &caption, std::function<void()> handler);

} // namespace ui
