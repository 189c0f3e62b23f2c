#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace ui {

void ShowMessage(QWidget *over, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, over);
    box.setDefaultButton(QMessageBox::Ok);
    // Some desktops' themes put an icon on dialog buttons; this box has none.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace ui
