#pragma once
// Print, once the summary page is recorded (pagepicture.h): the page goes to
// the system's default printer through Qt's print support. The print
// service's calls can take long (a server that does not answer, a printer
// that asks for a file name), so they run on a thread of their own while the
// windows wait: the windows go on repainting, but take no clicks, keys or
// close requests until the print is over, as under a message box. A print
// service that leaves one step of the print unanswered for
// kPrintServiceAnswerLimit ends the wait with a message.

#include <QPicture>
#include <QSize>
#include <QString>

#include <chrono>

enum class PrintStatus {
    Sent,      // the page is with the printer
    Waiting,   // the page is in the printer's queue, which the printer holds up
    Cancelled, // the user called it off (the file name a printer asked for)
    Failed,    // nothing was printed, or it is not known whether it will be
};

struct PrintOutcome {
    PrintStatus status = PrintStatus::Sent;
    // Shown in a message box when not empty: why nothing was printed, or
    // what keeps the page in its queue, and what to do about it.
    QString title;
    QString message;
};

// Long enough for a print server across a slow network; short enough that
// the user is not left wondering.
inline constexpr std::chrono::milliseconds kPrintServiceAnswerLimit{5000};

// Prints `page`, a page recorded at `size`, and returns when the print is
// over. A print given up on while the service still has not answered keeps
// every later Print to a message until the service answers.
PrintOutcome PrintWhileWindowsWait(const QPicture &page, QSize size);
