#pragma once

#include "bench/BenchClock.h"

// When this process's main began, measured three ways.
struct StartClock {
    Clock::time_point atMain;
    double sinceProcessStartMs;  // at main, by the kernel's start time
    double sinceLaunchMs;        // at main, by the launcher's stamp; -1 without one

    // Taken at main: the launcher's stamp comes in BENCH_LAUNCH_MS.
    static StartClock atMainNow();
};

// The wall clock in milliseconds, as the launcher stamps a child's launch.
double realtimeMs();
