#include "ui/textbox.h"

#include <QFocusEvent>

#include <utility>

namespace ui {

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    // QLineEdit announces every change by the user (typing, pasting,
    // undoing) with textEdited just before textChanged; a textChanged
    // alone comes from setText.
    connect(this, &QLineEdit::textEdited, this, [this] { userEdit_ = true; });
    connect(this, &QLineEdit::textChanged, this, &TextBox::showStartUnlessEdited);
}

void TextBox::showStartUnlessEdited()
{
    if (!std::exchange(userEdit_, false))
        setCursorPosition(0);
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // A context menu or a menu of the window opened over the box, or the
        // keyboard went to the menu bar (Escape out of an open menu leaves
        // it there): the user comes back to the caret, to paste there, say.
    case Qt::ActiveWindowFocusReason:
        // Another window became active: this box still holds the window's
        // focus and gets it back, caret and selection where they were, when
        // the user returns, as Qt keeps its selection for the same reason.
        break;
    default:
        // Tab, a click elsewhere, a shortcut: the user has finished with the
        // box, which now shows what a printed page would.
        setCursorPosition(0);
        break;
    }
}

} // namespace ui
