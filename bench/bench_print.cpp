// Print, from the choice of the menu entry to the job handed to the print
// service: building the page for paper, recording it, drawing it for the
// printer, and CUPS taking the job. Run it against a print service with a default printer, e.g.
//   tests/support/with-printer.sh -- build/bench/bench_print
// (QT_QPA_PLATFORM=offscreen is set here when no display is given).

#include "bench/matchpage.h"
#include "summary/form2.h"
#include "summary/pagepicture.h"
#include "summary/pageprinter.h"
#include "ui/programlook.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

// What Print, Print does: the page built afresh for paper, then printed.
void BM_Print(benchmark::State &state)
{
    Form2 &page = ShowMatchPage();
    for (auto _ : state) {
        const std::unique_ptr<QWidget> paper = page.paperCopy();
        const PrintOutcome result = PrintPage(RecordPage(*paper, paper->size()), paper->size());
        if (result.status == PrintStatus::Failed) {
            state.SkipWithError(result.message.toUtf8().constData());
            break;
        }
    }
    ui::unload<Form2>();
}
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The page on the screen printed as it is, without the copy: the difference
// to the one above is what the copy for paper costs.
void BM_PrintScreenPage(benchmark::State &state)
{
    Form2 &page = ShowMatchPage();
    for (auto _ : state) {
        const PrintOutcome result =
            PrintPage(RecordPage(*page.page(), page.page()->size()), page.page()->size());
        if (result.status == PrintStatus::Failed) {
            state.SkipWithError(result.message.toUtf8().constData());
            break;
        }
    }
    ui::unload<Form2>();
}
BENCHMARK(BM_PrintScreenPage)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ApplyProgramLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
