/*
 * Measures intervals on a monotonic clock as fractional milliseconds, negative when `to` precedes
 * `from`.
 */
#pragma once

#include <chrono>

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}
