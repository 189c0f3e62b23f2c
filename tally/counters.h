#pragma once
// The fourteen counters of the tally sheet, in counter order. Each row is a
// spinner, the text box it writes its count into, and the label beside them.
// The names are irregular (T8 beside t7; SW3 feeds W2 and SW4 feeds W3) and
// stay as they are.

#include <array>

namespace tally {

enum class CounterFrame { Serve, PointsLost, PointsWon };

struct Counter {
    const char *spinner;
    const char *box;
    const char *initialText;
    int top; // twips, in the window
    CounterFrame frame;
    const char *label;
    const char *caption;
    int labelLeft, labelTop, labelWidth, labelHeight; // twips, in the frame
};

inline constexpr int kCounterCount = 14;

// clang-format off
inline constexpr std::array<Counter, kCounterCount> kCounters{{
    // spinner box    initial top   frame                       label      caption                    label at     size
    {"S1",   "t1",  "0",  960,  CounterFrame::Serve,      "Label1",  "1st Serve Aces",          840, 240,  1695, 255},
    {"S2",   "t2",  "0",  1320, CounterFrame::Serve,      "Label2",  "1st Serve Good",          840, 600,  1575, 255},
    {"S3",   "t3",  "0",  1680, CounterFrame::Serve,      "Label3",  "1st Serve Faults",        840, 960,  1695, 255},
    {"S4",   "t4",  "0",  2040, CounterFrame::Serve,      "Label7",  "1st Serve Lets",          840, 1320, 1215, 375},
    {"S5",   "t5",  "0",  2400, CounterFrame::Serve,      "Label4",  "2nd Serve Aces",          840, 1680, 1455, 255},
    {"S6",   "t6",  "0",  2760, CounterFrame::Serve,      "Label5",  "2nd Serve Good",          840, 2040, 1335, 255},
    {"S7",   "t7",  "0",  3120, CounterFrame::Serve,      "Label6",  "2nd Serve Faults",        840, 2400, 1215, 255},
    {"S8",   "T8",  "0",  3480, CounterFrame::Serve,      "Label8",  "2nd Serve Lets",          840, 2760, 1095, 255},
    {"SG1",  "TG1", "0",  960,  CounterFrame::PointsLost, "Label9",  "Enforced Error",          960, 240,  1935, 255},
    {"SG2",  "TG2", "0",  1320, CounterFrame::PointsLost, "Label10", "Opponent's Winner",       960, 600,  1575, 255},
    {"SG3",  "TG3", "0",  1680, CounterFrame::PointsLost, "Label11", "Misc. (touched net)",     960, 960,  1815, 255},
    {"SW1",  "W1",  "0",  3000, CounterFrame::PointsWon,  "Label12", "Opponent Enforced Error", 960, 240,  1815, 255},
    {"SW3",  "W2",  "0",  3360, CounterFrame::PointsWon,  "Label13", "Winner",                  960, 600,  1695, 255},
    {"SW4",  "W3",  " 0", 3720, CounterFrame::PointsWon,  "Label14", "Misc. ",                  960, 960,  1935, 255},
}};
// clang-format on

} // namespace tally
