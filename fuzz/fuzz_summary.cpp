// Feeds arbitrary bytes to the figures library and checks what must hold for
// any input, against figures recomputed here in plain int.
//
// The input is read three ways: whole, as one counter text; split on '\n'
// into the fourteen counter texts (the last takes the rest, missing ones are
// "0"); and, when long enough, its first eight bytes as a percentage.

#include "figures.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using summary::Count;
using summary::CountReading;
using summary::FailureKind;

void Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsPlainCount(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return false;
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    return text == "0" || text.front() != '0';
}

// [0-9]+(\.[0-9]+)? with at most 15 significant digits, no leading zeros in
// the whole part and no trailing zeros in the fraction.
bool IsPlainPercent(std::string_view text, bool allowSign)
{
    if (allowSign && !text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()))
        return false;
    for (const char c : whole)
        if (!IsDigit(c))
            return false;
    for (const char c : fraction)
        if (!IsDigit(c))
            return false;
    if (whole.size() > 1 && whole.front() == '0')
        return false;
    if (!fraction.empty() && fraction.back() == '0')
        return false;
    std::size_t significant = 0;
    bool started = false;
    for (const char c : text) {
        if (!IsDigit(c))
            continue;
        started = started || c != '0';
        if (started)
            ++significant;
    }
    // Whole numbers past 15 digits are padded with zeros, which do not count.
    if (fraction.empty()) {
        std::size_t trailingZeros = 0;
        while (trailingZeros < whole.size() && whole[whole.size() - 1 - trailingZeros] == '0')
            ++trailingZeros;
        significant = significant > trailingZeros ? significant - trailingZeros : 0;
    }
    return significant <= 15;
}

// Empty when the text lies beyond the largest double, as the fifteen-digit
// form of a value near it can.
std::optional<double> ParseDouble(std::string_view text)
{
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool Close(double a, double b)
{
    return std::fabs(a - b) <= 1e-14 * std::fabs(b);
}

// For texts that are only an optional sign and up to 18 digits with blanks
// around, the count follows from integer arithmetic alone.
std::optional<long long> PlainIntegerValue(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void CheckReadCount(std::string_view text)
{
    const CountReading reading = summary::ReadCount(text);
    if (reading.count) {
        Check(*reading.count >= 0 && *reading.count <= summary::kMaxCount, "count within 0..32767");
        const std::string written = summary::CountText(*reading.count);
        Check(IsPlainCount(written), "count text is plain decimal");
        Check(summary::ReadCount(written).count == reading.count, "count text reads back as the count");
    } else {
        Check(reading.failure != FailureKind::SumOutOfRange, "one text fails only as a count");
    }

    if (const std::optional<long long> integer = PlainIntegerValue(text)) {
        if (*integer <= summary::kMaxCount)
            Check(reading.count && *reading.count == *integer, "plain integer reads as itself");
        else
            Check(!reading.count && reading.failure == FailureKind::CountOutOfRange,
                  "plain integer above 32767 is out of range");
    }
}

void CheckPercentText(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double))
        return;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value))
        return;
    const std::string text = summary::PercentText(value);
    Check(IsPlainPercent(text, true), "percent text is plain decimal");
    if (!std::isnormal(value))
        return;
    const std::string_view digits =
        text[0] == '-' ? std::string_view(text).substr(1) : std::string_view(text);
    if (const std::optional<double> parsed = ParseDouble(digits))
        Check(Close(*parsed, std::fabs(value)), "percent text is the value to 15 digits");
    else
        Check(std::fabs(value) > 1.797e308,
              "percent text parses back unless it rounded past the largest double");
}

enum Counter : int { t1, t2, t3, t4, t5, t6, t7, T8, TG1, TG2, TG3, W1, W2, W3 };

void CheckComputeSummary(std::string_view input)
{
    std::array<std::string_view, summary::kCounterCount> texts;
    texts.fill("0");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t newline = input.find('\n');
        if (i + 1 == texts.size() || newline == std::string_view::npos) {
            texts[i] = input;
            break;
        }
        texts[i] = input.substr(0, newline);
        input.remove_prefix(newline + 1);
    }

    std::array<CountReading, summary::kCounterCount> readings;
    std::array<int, summary::kCounterCount> c{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        readings[i] = summary::ReadCount(texts[i]);
        c[i] = readings[i].count.value_or(0);
    }

    // The figures in plain int, by number; percentages by the count they take.
    std::array<int, summary::kFigureCount + 1> f{};
    f[1] = c[t1] + c[t2] + c[t3] + c[t4] + c[t5] + c[t6] + c[t7] + c[T8];
    f[2] = c[t1] + c[t2] + c[t5] + c[t6];
    f[4] = c[t3] + c[t7];
    f[6] = c[t7];
    f[7] = c[t1] + c[t5];
    f[9] = c[t3] + c[t7];
    f[11] = c[t1] + c[t5] + c[t7] + c[TG1] + c[TG2] + c[TG3] + c[W1] + c[W2] + c[W3];
    f[12] = c[t1] + c[t5] + c[W1] + c[W2] + c[W3];
    f[13] = c[t7] + c[TG1] + c[TG2] + c[TG3];
    f[14] = c[t7] + c[TG1];
    f[16] = c[t1] + c[t5] + c[W2];
    constexpr std::array<int, 6> percentFigures = {3, 5, 8, 10, 15, 17};

    // Where the run must stop, met in the order the summary page works.
    int expectedDone = 17;
    std::optional<summary::Failure> expected;
    auto firstBadCounter = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (!readings[static_cast<std::size_t>(i)].count)
                return i;
        return -1;
    };
    if (const int bad = firstBadCounter(t1, T8); bad >= 0) {
        expected = summary::Failure{readings[static_cast<std::size_t>(bad)].failure, bad, 0};
        expectedDone = 0;
    } else if (f[1] > summary::kMaxCount) {
        expected = summary::Failure{FailureKind::SumOutOfRange, -1, 1};
        expectedDone = 0;
    } else if (const int badPoint = firstBadCounter(TG1, W3); badPoint >= 0) {
        expected = summary::Failure{readings[static_cast<std::size_t>(badPoint)].failure, badPoint, 0};
        expectedDone = 10;
    } else if (f[11] > summary::kMaxCount) {
        expected = summary::Failure{FailureKind::SumOutOfRange, -1, 11};
        expectedDone = 10;
    }

    const summary::SummaryResult result = summary::ComputeSummary(texts);

    Check(result.figuresDone == expectedDone, "figuresDone where the run must stop");
    Check(result.failure.has_value() == expected.has_value(), "fails exactly when it must");
    if (expected) {
        Check(result.failure->kind == expected->kind, "failure kind");
        if (expected->kind == FailureKind::SumOutOfRange)
            Check(result.failure->figure == expected->figure, "failing figure");
        else
            Check(result.failure->counter == expected->counter, "failing counter");
    }
    Check(result.figures.ZeroTotal == (result.figuresDone > 0 && result.figures.Texts[0] == "0"),
          "ZeroTotal iff figure 1 is 0");

    for (int n = 1; n <= summary::kFigureCount; ++n) {
        const std::string &text = result.figures.Texts[static_cast<std::size_t>(n - 1)];
        if (n > result.figuresDone) {
            Check(text.empty(), "no text past figuresDone");
            continue;
        }
        bool isPercent = false;
        for (const int p : percentFigures)
            isPercent = isPercent || p == n;
        if (!isPercent) {
            Check(IsPlainCount(text), "count figure is plain decimal");
            Check(text == std::to_string(f[static_cast<std::size_t>(n)]), "count figure is its sum");
        } else if (result.figures.ZeroTotal) {
            Check(text.empty(), "no percentage of a zero total");
        } else {
            Check(IsPlainPercent(text, false), "percentage is plain decimal with 15 digits at most");
            const double part = f[static_cast<std::size_t>(n - 1)];
            const std::optional<double> parsed = ParseDouble(text);
            Check(parsed && Close(*parsed, part / f[1] * 100.0), "percentage of figure 1");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    CheckReadCount(input);
    CheckComputeSummary(input);
    CheckPercentText(data, size);
    return 0;
}
