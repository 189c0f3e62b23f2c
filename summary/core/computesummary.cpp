#include "countsum.h"
#include "figures.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace summary {

namespace {

// Positions of the counter texts, named after their boxes on the tally sheet.
enum Counter : int { t1, t2, t3, t4, t5, t6, t7, T8, TG1, TG2, TG3, W1, W2, W3 };

// One pass over the figures in the order the summary page fills them. After
// the first failure every further step does nothing, so the texts written
// and figuresDone stay as they were when the run stopped.
class SummaryRun
{
public:
    explicit SummaryRun(const std::array<std::string_view, kCounterCount> &counterTexts)
        : counterTexts_(counterTexts)
    {
    }

    void ReadCounters(Counter first, Counter last)
    {
        for (int counter = first; counter <= last && !Stopped(); ++counter) {
            const CountReading reading = ReadCount(counterTexts_[static_cast<std::size_t>(counter)]);
            if (reading.count)
                counts_[static_cast<std::size_t>(counter)] = *reading.count;
            else
                Fail(Failure{reading.failure, counter, 0});
        }
    }

    void CountFigure(int figure, std::initializer_list<Counter> terms)
    {
        if (Stopped())
            return;
        Count sum = 0;
        for (const Counter term : terms) {
            const std::optional<Count> next = AddCounts(sum, counts_[static_cast<std::size_t>(term)]);
            if (!next) {
                Fail(Failure{FailureKind::SumOutOfRange, -1, figure});
                return;
            }
            sum = *next;
        }
        figureCounts_[static_cast<std::size_t>(figure)] = sum;
        Write(figure, CountText(sum));
    }

    // Must come after figure 1 and before the first percentage.
    void NoteZeroTotal()
    {
        if (!Stopped() && Total() == 0)
            result_.figures.ZeroTotal = true;
    }

    // Percentages are of all serves (figure 1), whatever they count, which is
    // why enforced errors and winners can pass 100. Divided first, then
    // multiplied, in double: the order shows in the last digit ("7" for 7 of
    // 100, not 7.00000000000001).
    void PercentFigure(int figure, int countFigure)
    {
        if (Stopped())
            return;
        if (result_.figures.ZeroTotal) {
            Write(figure, std::string());
            return;
        }
        const double part = figureCounts_[static_cast<std::size_t>(countFigure)];
        const double total = Total();
        Write(figure, PercentText(part / total * 100.0));
    }

    SummaryResult TakeResult() { return std::move(result_); }

private:
    bool Stopped() const { return result_.failure.has_value(); }
    Count Total() const { return figureCounts_[1]; }

    void Fail(Failure failure) { result_.failure = failure; }

    void Write(int figure, std::string text)
    {
        result_.figures.Texts[static_cast<std::size_t>(figure - 1)] = std::move(text);
        result_.figuresDone = figure;
    }

    const std::array<std::string_view, kCounterCount> &counterTexts_;
    std::array<Count, kCounterCount> counts_{};
    std::array<Count, kFigureCount + 1> figureCounts_{}; // by figure number; [0] unused
    SummaryResult result_;
};

} // namespace

SummaryResult ComputeSummary(const std::array<std::string_view, kCounterCount> &counterTexts)
{
    SummaryRun run(counterTexts);

    run.ReadCounters(t1, T8);
    run.CountFigure(1, {t1, t2, t3, t4, t5, t6, t7, T8}); // Total # of Serves
    run.CountFigure(2, {t1, t2, t5, t6});                 // Total "In" Serves
    run.NoteZeroTotal();
    run.PercentFigure(3, 2);      // Percentage "In"
    run.CountFigure(4, {t3, t7}); // Total "Out" Serves
    run.PercentFigure(5, 4);      // Percentage "Out"
    run.CountFigure(6, {t7});     // Double Faults
    run.CountFigure(7, {t1, t5}); // Total Aces
    run.PercentFigure(8, 7);      // Percentage of Aces
    run.CountFigure(9, {t3, t7}); // Faults
    run.PercentFigure(10, 9);     // Percentage of Faults

    run.ReadCounters(TG1, W3);
    run.CountFigure(11, {t1, t5, t7, TG1, TG2, TG3, W1, W2, W3}); // Total Points Played
    run.CountFigure(12, {t1, t5, W1, W2, W3});                    // Total Points Won
    run.CountFigure(13, {t7, TG1, TG2, TG3});                     // Total Points Lost
    run.CountFigure(14, {t7, TG1});                               // Enforced Errors
    run.PercentFigure(15, 14);                                    // Percentage of Enforced Errors
    run.CountFigure(16, {t1, t5, W2});                            // Winners
    run.PercentFigure(17, 16);                                    // Percentage of Winners

    return run.TakeResult();
}

} // namespace summary
