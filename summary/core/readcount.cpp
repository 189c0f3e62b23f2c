#include "decimalnumber.h"
#include "figures.h"

#include <charconv>
#include <cmath>

namespace summary {

namespace {

// 32767 has five digits; a whole part with more can only round above it, so
// such a text is out of range without converting anything.
constexpr std::size_t kMaxWholeDigits = 5;

// Doubles from 0.25 up are multiples of 2^-54, so every midpoint between two
// of them has at most 55 decimals. Cutting the fraction after 64 digits and
// standing a single 1 in for any non-zero rest keeps the value strictly
// between the same two midpoints, hence on the same nearest double; a value
// below 0.25 stays below it and reads as 0 either way. This keeps a text of a
// million fraction digits to one linear scan and a short conversion.
constexpr std::size_t kFractionDigitsKept = 64;

std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

bool HasNonZeroDigit(std::string_view digits)
{
    return digits.find_first_not_of('0') != std::string_view::npos;
}

// The value of the number, as the nearest double to the full decimal text.
// The caller guarantees wholeDigits has at most kMaxWholeDigits digits.
std::optional<double> NearestDouble(std::string_view wholeDigits, std::string_view fractionDigits)
{
    char buffer[kMaxWholeDigits + 1 + kFractionDigitsKept + 1];
    char *out = buffer;
    if (wholeDigits.empty())
        *out++ = '0';
    for (const char c : wholeDigits)
        *out++ = c;
    if (!fractionDigits.empty()) {
        *out++ = '.';
        const std::string_view kept = fractionDigits.substr(0, kFractionDigitsKept);
        for (const char c : kept)
            *out++ = c;
        if (HasNonZeroDigit(fractionDigits.substr(kept.size())))
            *out++ = '1';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, out, value, std::chars_format::fixed);
    if (error != std::errc{} || end != out)
        return std::nullopt;
    return value;
}

// Only for the small non-negative values that get here, where the fraction
// part of a double is exact.
double RoundHalfToEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

CountReading Failed(FailureKind kind)
{
    CountReading reading;
    reading.failure = kind;
    return reading;
}

} // namespace

CountReading ReadCount(std::string_view text)
{
    const std::optional<DecimalNumber> number = ParseDecimalNumber(text);
    if (!number)
        return Failed(FailureKind::NotANumber);

    const std::string_view wholeDigits = WithoutLeadingZeros(number->wholeDigits);
    if (wholeDigits.size() > kMaxWholeDigits)
        return Failed(FailureKind::CountOutOfRange);

    const std::optional<double> value = NearestDouble(wholeDigits, number->fractionDigits);
    if (!value)
        return Failed(FailureKind::NotANumber);

    const double rounded = RoundHalfToEven(*value);
    if (rounded > kMaxCount)
        return Failed(FailureKind::CountOutOfRange);

    CountReading reading;
    reading.count = static_cast<Count>(rounded);
    return reading;
}

} // namespace summary
