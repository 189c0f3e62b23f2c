#pragma once
// Questions Qt's print support does not answer: is the print service
// reachable at all, does the default printer take jobs, and did the service
// refuse the job Qt just handed it? Answered by asking CUPS directly.

#include <QString>

enum class PrintServiceProblem { None, Unreachable, NoDefaultPrinter, NotAcceptingJobs };

struct PrintServiceState {
    PrintServiceState(PrintServiceProblem problem = PrintServiceProblem::None)
        : problem(problem)
    {
    }

    PrintServiceProblem problem;
    // The default printer's queue defaults, which Qt does not take up: its
    // paper as a media name ("iso_a4_210x297mm"; empty when the queue names
    // none) and whether it prints across the paper.
    QString defaultMedia;
    bool defaultLandscape = false;
};

PrintServiceState CheckPrintService();

// Empty when the last request this thread made to the print service
// succeeded; else the service's reason.
QString LastPrintServiceRefusal();
