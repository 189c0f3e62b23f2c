#pragma once
// Mainform, the tally sheet: the program's main window.
//
// Three frames hold fourteen counters. A spinner's every change writes its
// value, as text, into the text box of its own row, replacing whatever was
// typed there; nothing flows the other way. File, View Summary reads the
// fourteen box texts (sum1_Click); About shows the program's message; Exit
// ends the program.

#include <QMainWindow>
#include <QStringList>

class QLineEdit;

class Mainform : public QMainWindow
{
    Q_OBJECT

public:
    Mainform();

    // The current texts of the fourteen counter boxes, in counter order.
    QStringList counterTexts() const;

private:
    void buildCounters(QWidget *client);
    void buildMenus();

    QList<QLineEdit *> counterBoxes_;
};
