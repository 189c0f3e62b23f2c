#pragma once
// Adding counts without ever leaving the Count type: a sum past kMaxCount is
// reported, never wrapped.

#include "figures.h"

#include <optional>

namespace summary {

// A count is 0..kMaxCount; a sum outside that is not one.
inline std::optional<Count> AddCounts(Count a, Count b)
{
    const int sum = int{a} + int{b}; // int holds the sum of any two int16 values
    if (sum > kMaxCount || sum < 0)
        return std::nullopt;
    return static_cast<Count>(sum);
}

} // namespace summary
