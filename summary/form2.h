#pragma once
// Form2, the summary page: seventeen boxes under "Service Game" and "Ground
// Strokes", each beside the label that names its figure.
//
// File, View Summary on the tally sheet writes the figures into the boxes
// (figureBox) and shows the window; the boxes are the only place the figures
// live. Print, Print (f_Click) puts the page as it stands, typed text
// included, on the default printer: what the boxes hold, drawn on a copy of
// the page in the light colours of paper, so the screen's scheme, focus,
// caret and selection stay on the screen. Nothing else on the window reacts.
// While the print service takes the page, the windows repaint but take no
// input (printjob.h); f_Click returns when the print is over.

#include <QMainWindow>

#include <memory>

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

    // The client area below the menu bar, as the screen shows it.
    QWidget *page() const;
    // A page built as the client area is, never shown, holding the boxes'
    // texts, in paper's colours and with nothing focused: what Print puts
    // on paper.
    std::unique_ptr<QWidget> paperCopy() const;

    void f_Click();

private:
    // Builds the titles, the line and the seventeen rows on a page; returns
    // the boxes, figure 1 first.
    static QList<QLineEdit *> buildPage(QWidget *page);
    void buildMenus();

    QWidget *page_ = nullptr;
    QList<QLineEdit *> figureBoxes_;
};
