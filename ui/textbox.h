#pragma once
// A single-line text box that shows the beginning of its text whenever the
// user is not editing it. QLineEdit leaves the caret at the end of a text the
// program writes, so a box too narrow for its text would show the last
// characters ("2767" of a count of 32767); here a program's write, and the
// focus leaving the box, bring the first characters into view. While the
// user types, the caret and the view follow the typing as usual.

#include <QLineEdit>

namespace ui {

class TextBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showStartUnlessEdited();

    // Set between QLineEdit's textEdited and the textChanged that follows
    // it, so that only a change the user did not make moves the caret.
    bool userEdit_ = false;
};

} // namespace ui
