#pragma once
// Questions Qt's print support does not answer: is the print service
// running, is there a default printer, is it ready for a job, which paper
// and orientation does it start on, and did the service refuse the job Qt
// just handed it? Each system answers them its own way: CUPS on Linux
// (printservice_cups.cpp), the print spooler on Windows
// (printservice_windows.cpp); the build picks one.

#include <QPageSize>
#include <QString>

enum class PrintServiceProblem {
    None,
    Unreachable,      // the print service is not running
    NoPrinter,        // no printer is set up at all
    NoDefaultPrinter, // printers, but none is the default
    NotAcceptingJobs, // the queue refuses new jobs
    Paused,           // the printer is paused
    Offline,          // the printer is offline, or set to be used offline
    NeedsAttention,   // the printer reports a fault: paper, toner, door ...
    AccessDenied,     // this user may not print there
};

struct PrintServiceState {
    PrintServiceState(PrintServiceProblem problem = PrintServiceProblem::None)
        : problem(problem)
    {
    }

    PrintServiceProblem problem;
    // With NeedsAttention: what the printer reports, as words that follow
    // "it" in a sentence ("is out of paper").
    QString attention;
    // The default printer's own defaults, which Qt does not take up by
    // itself: its paper (invalid when it names none) and whether it prints
    // across the paper.
    QPageSize defaultPaper;
    bool defaultLandscape = false;
};

PrintServiceState CheckPrintService();

// Why the print service refused the job Qt has just handed it; empty when it
// took the job. `qtSawFailure`: Qt's own printing said it failed, which is
// how some systems report a refusal; others answer only when asked.
QString PrintServiceRefusal(bool qtSawFailure);

// How messages name the print service and the place where printers are set
// up, on this system.
struct PrintSystemWords {
    QString service;  // "the system's print service (CUPS)"
    QString settings; // "the system's printer settings"
};
PrintSystemWords PrintSystemNames();
