#pragma once
// Form2, the summary page: seventeen boxes under "Service Game" and "Ground
// Strokes", each beside the label that names its figure.
//
// File, View Summary on the tally sheet writes the figures into the boxes
// (figureBox) and shows the window; the boxes are the only place the figures
// live. Print, Print (f_Click) puts the page as it stands, typed text
// included, on the default printer. Nothing else on the window reacts.

#include <QMainWindow>

class QLineEdit;

class Form2 : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kFigureCount = 17;

    Form2();

    // The box of figure 1..17, Text1..Text17.
    QLineEdit *figureBox(int figure) const;
    // Replaces the whole text of a figure's box, typed text included.
    void setFigure(int figure, const QString &text);
    // Figure 1..17's caption on the page.
    static QString figureCaption(int figure);

    // The client area below the menu bar: what Print puts on paper.
    QWidget *page() const;

    void f_Click();

private:
    void buildPage();
    void buildMenus();

    QWidget *page_ = nullptr;
    QList<QLineEdit *> figureBoxes_;
};
