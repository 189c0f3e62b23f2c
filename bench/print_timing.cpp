// Print timed where Google Benchmark is not at hand (the Windows program,
// under Wine): from the choice of the menu entry to the job handed to the
// print system, as the entry does it (the page built afresh for paper, then
// printed), RUNS times, two seconds apart: the print service turns each job
// into the printer's format meanwhile, which on a small machine would
// otherwise take the processor from the next Print. Run it against a print
// service with a default printer; scripts/bench-windows.sh does.
//
//   print_timing [RUNS]     prints: <median ms> <first ms>   (11 runs by default)

#include "bench/matchpage.h"
#include "summary/form2.h"
#include "summary/pagepicture.h"
#include "summary/pageprinter.h"
#include "ui/programlook.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ui::ApplyProgramLook();

    Form2 &page = ShowMatchPage();

    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        if (run > 0)
            std::this_thread::sleep_for(std::chrono::seconds(2));
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<QWidget> paper = page.paperCopy();
        const PrintOutcome result = PrintPage(RecordPage(*paper, paper->size()), paper->size());
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (result.status == PrintStatus::Failed) {
            std::fprintf(stderr, "print_timing: %s\n", qPrintable(result.message));
            return 1;
        }
    }
    ui::unload<Form2>();

    const double first = milliseconds.front();
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t middle = milliseconds.size() / 2;
    const double median = milliseconds.size() % 2 ? milliseconds[middle]
                                                  : (milliseconds[middle - 1] + milliseconds[middle]) / 2;
    std::printf("%.1f %.1f\n", median, first);
    return 0;
}
