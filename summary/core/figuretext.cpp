#include "figures.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace summary {

namespace {

constexpr int kPercentDigits = 15;

// to_chars' general form switches to an exponent below 1e-4 and from 1e15
// up. The summary never gets there (its percentages lie between 1/32767 and
// 3276700), but a figure box must never show "1e+15", so such a text is
// spelt out with the same fifteen significant digits.
std::string WithoutExponent(std::string_view scientific)
{
    std::string sign;
    if (scientific.front() == '-') {
        sign = "-";
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c != '.')
            digits += c;

    std::string_view exponentText = scientific.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // The mantissa has one digit before its point, so this many digits of
    // `digits` stand before the point of the plain form.
    const long wholeCount = 1L + exponent;
    const long digitCount = static_cast<long>(digits.size());
    if (wholeCount >= digitCount)
        return sign + digits + std::string(static_cast<std::size_t>(wholeCount - digitCount), '0');
    if (wholeCount <= 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-wholeCount), '0') + digits;
    return sign + digits.substr(0, static_cast<std::size_t>(wholeCount)) + "."
           + digits.substr(static_cast<std::size_t>(wholeCount));
}

} // namespace

std::string CountText(Count count)
{
    char buffer[8];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, count);
    (void)error; // cannot fail: any int16 fits
    return std::string(buffer, end);
}

std::string PercentText(double percent)
{
    if (percent == 0)
        return "0"; // also for -0.0, which would otherwise show "-0"

    // Sign, 15 digits, point and a three-digit exponent fit with room to spare.
    char buffer[40];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::general, kPercentDigits);
    if (error != std::errc{})
        std::abort(); // the buffer is sized for any double
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (std::isfinite(percent) && text.find('e') != std::string_view::npos)
        return WithoutExponent(text);
    return std::string(text);
}

} // namespace summary
