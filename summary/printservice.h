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
    AccessDenied,     // this user may not print there
    // The printer takes the page into its queue, where it waits:
    Paused,         // the printer is paused
    Offline,        // the printer is offline, or set to be used offline
    NeedsAttention, // the printer reports a fault: paper, toner, door ...
};

// Whether the print service takes a job in this state. A printer's own
// state (paused, offline, a fault) is often stale, left set by a port
// monitor or a driver, while the same printer prints from every other
// program: the page goes into its queue, and the user hears why it waits.
inline bool PrintServiceTakesJobs(PrintServiceProblem problem)
{
    return problem == PrintServiceProblem::None || problem == PrintServiceProblem::Paused
           || problem == PrintServiceProblem::Offline || problem == PrintServiceProblem::NeedsAttention;
}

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
    // The default printer may ask its user something when a document
    // starts: a print-to-file printer asks for the file's name and place.
    bool asksWhenPrinting = false;
};

PrintServiceState CheckPrintService();

// What became of the job Qt has just tried to start or hand over, on
// `printer`. `qtSawFailure`: Qt's own printing said it failed, which is how
// some systems report a refusal; others answer only when asked.
struct PrintJobAnswer {
    bool cancelled = false; // the user called it off (a file name asked for)
    QString refusal;        // the service's reason, when it refused the job
};
class QPrinter;
PrintJobAnswer PrintServiceAnswer(QPrinter &printer, bool qtSawFailure);

// Sets up the thread that prints for what the system's printing needs there
// (Windows' printer dialogs need COM), for as long as it lives.
class PrintThreadSetUp
{
public:
    PrintThreadSetUp();
    // Not defaulted here: on Windows it undoes what the constructor did.
    ~PrintThreadSetUp(); // NOLINT(performance-trivially-destructible)
    PrintThreadSetUp(const PrintThreadSetUp &) = delete;
    PrintThreadSetUp &operator=(const PrintThreadSetUp &) = delete;

private:
    bool undo_ = false;
};

// How messages name the print service and the place where printers are set
// up, on this system.
struct PrintSystemWords {
    QString service;  // "the system's print service (CUPS)"
    QString settings; // "the system's printer settings"
};
PrintSystemWords PrintSystemNames();
