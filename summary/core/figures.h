#pragma once
// The arithmetic of the summary page, and nothing else: the fourteen counter
// texts of the tally sheet go in, the seventeen texts for Text1..Text17 come
// out. No window, no state, no locale.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace summary {

using Count = std::int16_t;
inline constexpr Count kMaxCount = 32767;
inline constexpr int kCounterCount = 14;
inline constexpr int kFigureCount = 17;

enum class FailureKind { NotANumber, CountOutOfRange, SumOutOfRange };

// A count read from one counter text, or why the text is not one.
struct CountReading {
    std::optional<Count> count;
    FailureKind failure = FailureKind::NotANumber; // meaningful only without a count
};

CountReading ReadCount(std::string_view text);

struct SummaryFigures {
    std::array<std::string, kFigureCount> Texts; // Texts[0] goes into Text1
    bool ZeroTotal = false;                      // figure 1 is 0; the six percentage texts are then empty
};

struct Failure {
    FailureKind kind = FailureKind::NotANumber;
    int counter = -1; // 0..13 in input order (t1..W3), for NotANumber and CountOutOfRange
    int figure = 0;   // 1..17, for SumOutOfRange
};

struct SummaryResult {
    SummaryFigures figures;
    // The leading figures, in number order, that were computed before a
    // failure stopped the run: 17 on success, 0 or 10 after a failure.
    // Texts from index figuresDone on are empty.
    int figuresDone = 0;
    std::optional<Failure> failure;
};

// Counter texts in input order: t1, t2, t3, t4, t5, t6, t7, T8, TG1, TG2,
// TG3, W1, W2, W3.
SummaryResult ComputeSummary(const std::array<std::string_view, kCounterCount> &counterTexts);

// The written forms of the two kinds of figure.
std::string CountText(Count count);
std::string PercentText(double percent);

} // namespace summary
