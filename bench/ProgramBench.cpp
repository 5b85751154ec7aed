// The program's own main window, built and run as the program does, and
// watched from the application object where only the inside can tell: what
// its render ticks cost and allocate while it is played, how long a key
// takes to show, and how it fares beside the bare loop. (What the unchanged
// program shows when left alone is measured from outside: bench/outside.)
// Every box is answered with OK at once. Each mode is a file of its own
// (ProgramModes.h).
//
//   program_bench play --seconds 20 --out FILE    keys every 50 ms, game overs
//   program_bench keys --keys 50 --out FILE       key to picture
//   program_bench pace --seconds 8 --out FILE     frames per second, then iconified
//   program_bench compare --out FILE              the program beside the bare loop
//
// Every mode but compare takes --window program|bare (the program's window,
// the default, or the bare loop it is measured against) and --size WxH (the
// window's outer size once shown; the program's own size by default).
#include "bench/ProgramModes.h"

#include "tests/harness/Toolkit.h"

#include <cstdio>

int finish(const Figures& figures, const Options& options)
{
    return options.out.empty() || writeFigures(figures, options.out, "program_bench") ? 0 : 1;
}

namespace {

int runMode(const Options& options, const StartClock& start)
{
    if (options.mode == "play")
        return runPlay(options);
    if (options.mode == "keys")
        return runKeys(options);
    if (options.mode == "pace")
        return runPace(options);
    if (options.mode == "startup-once")
        return startupOnce(options, start);
    std::fprintf(stderr, "usage: program_bench play|keys|pace|compare "
                         "[--out FILE] [--window program|bare] [--size WxH] [--seconds S] "
                         "[--iconified-seconds S] [--keys N] [--runs N] [--rounds N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const StartClock start = StartClock::atMainNow();
    const Options options = parse(argc, argv);
    if (options.mode == "compare")
        return compare(options, "/proc/self/exe");

    return runWithToolkit(argc, argv, "program_bench",
                          [&options, &start] { return runMode(options, start); });
}
