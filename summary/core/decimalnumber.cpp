#include "decimalnumber.h"

namespace summary {

namespace {

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TakeDigits(std::string_view &rest)
{
    std::size_t n = 0;
    while (n < rest.size() && IsDigit(rest[n]))
        ++n;
    const std::string_view digits = rest.substr(0, n);
    rest.remove_prefix(n);
    return digits;
}

std::string_view WithoutBlanksAround(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<DecimalNumber> ParseDecimalNumber(std::string_view text)
{
    std::string_view rest = WithoutBlanksAround(text);
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        rest.remove_prefix(1);

    DecimalNumber number;
    number.wholeDigits = TakeDigits(rest);
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        number.fractionDigits = TakeDigits(rest);
    }
    const bool hasDigit = !number.wholeDigits.empty() || !number.fractionDigits.empty();
    if (!rest.empty() || !hasDigit)
        return std::nullopt;
    return number;
}

} // namespace summary
