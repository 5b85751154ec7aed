#pragma once

#include <cstdint>
#include <limits>

// The game clock's period in whole milliseconds. Products are truncated
// toward zero; 0 is a clock that has stopped for good.
namespace gameperiod {

constexpr int32_t START = 800;

constexpr int32_t faster(int32_t period)
{
    return static_cast<int32_t>(period * 0.8);
}

// Saturates at the largest period the clock can hold.
constexpr int32_t slower(int32_t period)
{
    const double longer = period * 1.2;
    constexpr double longest = std::numeric_limits<int32_t>::max();
    return longer >= longest ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(longer);
}

}  // namespace gameperiod
