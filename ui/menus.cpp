#include "ui/menus.h"

#include "ui/fonts.h"

#include <QMenu>
#include <QMenuBar>

namespace ui {

namespace {
// An '&' in a caption would turn into an access key.
QString plain(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    // The menu bar belongs to the window as drawn, in its small face under
    // every desktop theme, and its lists open in the same face.
    SetControlFont(bar, kDialogFont);
    QMenu *menu = bar->addMenu(plain(caption));
    SetControlFont(menu, kDialogFont);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

void addMenuEntry(QMenu *menu, const char *name, const QString &caption, std::function<void()> handler)
{
    QAction *entry = menu->addAction(plain(caption));
    entry->setObjectName(QString::fromLatin1(name));
    QObject::connect(entry, &QAction::triggered, menu, [handler = std::move(handler)] { handler(); });
}

} // namespace ui
