#pragma once
// The shape a counter text must have before any conversion: a plain decimal
// with an optional sign, nothing a general-purpose converter would also let
// through (exponents, grouping, hex, inf/nan, locale separators).

#include <optional>
#include <string_view>

namespace summary {

struct DecimalNumber {
    std::string_view wholeDigits;    // may be empty (".5")
    std::string_view fractionDigits; // may be empty ("5", "5.")
    // The sign is not kept: a count is read as the absolute value.
};

// Blanks (space, tab) around the number are allowed; at least one digit is
// required. Views point into `text`.
std::optional<DecimalNumber> ParseDecimalNumber(std::string_view text);

} // namespace summary
