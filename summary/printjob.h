#pragma once
// Print, once the summary page is recorded (pagepicture.h): the page goes to
// the system's default printer while the windows go on, and the user hears
// of it only when there is something to do. How it gets there is the
// system's: Qt's print support on Linux and Windows
// (printjob_printsupport.cpp); the build picks the file.

#include <QPicture>
#include <QSize>
#include <QString>

#include <functional>

class QObject;

enum class PrintStatus {
    Sent,      // the page is with the printer
    Waiting,   // the page is in the printer's queue, which the printer holds up
    Cancelled, // the user called it off (the file name a printer asked for)
    Failed,    // nothing was printed
};

struct PrintOutcome {
    PrintStatus status = PrintStatus::Sent;
    // Shown in a message box when not empty: why nothing was printed, or
    // what keeps the page in its queue, and what to do about it.
    QString title;
    QString message;
};

// Starts printing `page`, a page recorded at `size`. `done` is called once,
// on `context`'s thread, when the print is over; not at all if `context` is
// gone by then.
void StartPrint(const QPicture &page, QSize size, QObject *context,
                const std::function<void(const PrintOutcome &)> &done);
