/*
 * Dates the start of main on three clocks: the benchmark's own for later intervals, the boot clock
 * against the kernel's start record, and the wall clock against the launcher's stamp.
 */
#include "bench/StartClock.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

double realtimeMs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

namespace {

// How long ago the kernel started this process, in its clock ticks.
double msSinceProcessStart()
{
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return -1;
    char text[1024] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    // The name may itself hold spaces or a ')', so the fields are counted from the last one.
    const char* afterName = std::strrchr(text, ')');
    if (!got || !afterName)
        return -1;
    unsigned long long startTicks = 0;
    // Fields 3 to 21 come between the name and the start time.
    if (std::sscanf(afterName + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d "
                    "%*d %*d %*d %*d %llu",
                    &startTicks) != 1)
        return -1;
    // The kernel counts start times from boot, time asleep included, which is what this clock
    // measures.
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs =
        static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) * 1e-6;
    // At 100 ticks a second, 12345 ticks are 123450 ms, so the result is no finer than 10 ms.
    return nowMs -
           static_cast<double>(startTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

StartClock StartClock::atMainNow()
{
    StartClock start{Clock::now(), msSinceProcessStart(), -1};
    if (const char* launched = std::getenv("BENCH_LAUNCH_MS"))
        start.sinceLaunchMs = realtimeMs() - std::atof(launched);
    return start;
}
