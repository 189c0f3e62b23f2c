#pragma once
// Questions Qt's print support does not answer: is the print service
// reachable at all, does the default printer take jobs, and did the service
// refuse the job Qt just handed it? Answered by asking CUPS directly.

#include <QString>

enum class PrintServiceProblem { None, Unreachable, NoDefaultPrinter, NotAcceptingJobs };

struct PrintServiceState {
    PrintServiceProblem problem = PrintServiceProblem::None;
};

PrintServiceState CheckPrintService();

// Empty when the last request this thread made to the print service
// succeeded; else the service's reason.
QString LastPrintServiceRefusal();
