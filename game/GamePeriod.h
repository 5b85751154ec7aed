#pragma once

#include <cstdint>
#include <limits>

// The game clock's period in whole milliseconds. Products are truncated
// toward zero; 0 is a clock that has stopped for good. The factors 0.8 and
// 1.2 are taken as the fractions 4/5 and 6/5 in whole numbers: a product in
// floating point lands a hair below a whole number wherever the hardware
// keeps more precision than a double (x87 on i386), and the truncation
// then costs a millisecond.
namespace gameperiod {

constexpr int32_t START = 800;

constexpr int32_t faster(int32_t period)
{
    return static_cast<int32_t>(int64_t{period} * 4 / 5);
}

// Saturates at the largest period the clock can hold.
constexpr int32_t slower(int32_t period)
{
    const int64_t longer = int64_t{period} * 6 / 5;
    constexpr int64_t longest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(longer < longest ? longer : longest);
}

}  // namespace gameperiod
