#pragma once
// Puts a recorded page (pagepicture.h) on one page of the system's default
// printer, without a dialog, on the queue's default paper in its default
// orientation, after asking the print service whether the printer can take
// it; says what went wrong when it cannot.

#include "summary/printjob.h"

#include <QPageSize>
#include <QPicture>
#include <QSize>
#include <QString>

// The paper a print service's media name stands for ("iso_a4_210x297mm");
// invalid when the name gives no size.
QPageSize MediaPageSize(const QString &media);

// The steps of a print, in the order PrintPage takes them. Those that ask
// the print service may wait on it for as long as it takes to answer.
enum class PrintStep {
    Asking,          // about the default printer: the program, then Qt
    Starting,        // the document, at the printer
    StartingAskUser, // the same, where the printer may first ask its user
    Drawing,         // the page, here
    HandingOver,     // the page, to the print service
};

class PrintProgress
{
public:
    // PrintPage reached `step`. False: whoever waits has given up on this
    // print, and nothing more is to reach the printer.
    virtual bool reached(PrintStep step) = 0;

protected:
    ~PrintProgress() = default;
};

// `picture` is the page recorded at `size`. Waits as long as the print
// service takes; `progress`, when given, hears of each step.
PrintOutcome PrintPage(const QPicture &picture, QSize size, PrintProgress *progress = nullptr);
