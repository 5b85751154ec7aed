#include "bench/ProgramModes.h"

#include "bench/Sequence.h"
#include "bench/WatchedRun.h"
#include "tests/harness/SwapWatch.h"

#include <wx/frame.h>

#include <cstdio>

// Frames per second with the window shown, then what the window costs while
// iconified, then whether it draws again at once when restored.
int runPace(const Options& options)
{
    constexpr double RESTORED_MS = 2000;
    constexpr double RESTORED_SETTLE_MS = 500;
    struct Mark {
        Clock::time_point at;
        Usage usage;
        uint64_t swaps = 0;
        int32_t frameCount = 0;
    };
    WatchedRun run(benchApp(), options);
    const auto markNow = [&run] {
        return Mark{Clock::now(), Usage::now(), swapwatch::count(), *run.window().frameCount};
    };
    Mark iconifiedFrom;
    Mark iconifiedTo;
    Clock::time_point restoredAt;
    const auto frame = [&run] { return run.window().frame; };
    Sequence steps({
        {options.seconds * 1000, nullptr,
         [&] {
             run.endSteady();
             frame()->Iconize(true);
         }},
        {0, [&] { return frame()->IsIconized(); }, [] {}},
        {WatchedRun::STEADY_AFTER_MS, nullptr, [&] { iconifiedFrom = markNow(); }},
        {options.iconifiedSeconds * 1000, nullptr,
         [&] {
             iconifiedTo = markNow();
             frame()->Iconize(false);
         }},
        {0, [&] { return !frame()->IsIconized(); }, [&] { restoredAt = Clock::now(); }},
        {RESTORED_MS, nullptr, [&] { run.stopSoon(1); }},
    });
    run.onSteady([&steps] { steps.start(); });
    run.run(0);

    Figures json;
    json["mode"] = "pace: " + options.window;
    run.report(json);
    const double iconifiedS = msBetween(iconifiedFrom.at, iconifiedTo.at) / 1000;
    const double iconifiedCpu = iconifiedTo.usage.cpuProcess - iconifiedFrom.usage.cpuProcess;
    const double iconifiedTicks = iconifiedTo.frameCount - iconifiedFrom.frameCount;
    const double iconifiedSwaps = static_cast<double>(iconifiedTo.swaps - iconifiedFrom.swaps);
    const TickProbe::Tick* firstRestored = nullptr;
    long restoredFrames = 0;
    const auto settled =
        restoredAt + std::chrono::milliseconds(static_cast<int>(RESTORED_SETTLE_MS));
    const auto restoredEnd = restoredAt + std::chrono::milliseconds(static_cast<int>(RESTORED_MS));
    for (const TickProbe::Tick& tick : run.ticks().ticks()) {
        if (tick.start >= restoredAt && !firstRestored)
            firstRestored = &tick;
        restoredFrames += tick.swapped && tick.start >= settled && tick.start < restoredEnd;
    }
    const double restoredFps =
        static_cast<double>(restoredFrames) * 1000 / (RESTORED_MS - RESTORED_SETTLE_MS);
    json["iconified_s"] = iconifiedS;
    json["iconified_cpu_share_of_one_core"] = iconifiedCpu / iconifiedS;
    json["iconified_ticks_per_s"] = iconifiedTicks / iconifiedS;
    json["iconified_swaps"] = iconifiedSwaps;
    json["restored_first_tick_swapped"] = firstRestored && firstRestored->swapped ? 1 : 0;
    json["restored_frames_per_s"] = restoredFps;
    std::printf("iconified %.1f s: %.1f %% of a core, %.1f ticks/s, %.0f swaps; after restore: "
                "first tick %s, %.1f frames/s\n",
                iconifiedS, iconifiedCpu * 100 / iconifiedS, iconifiedTicks / iconifiedS,
                iconifiedSwaps, firstRestored && firstRestored->swapped ? "drew" : "drew nothing",
                restoredFps);
    // What the compare mode reads back from a run in a process of its own.
    Figures compared = run.steadyFigures();
    compared["iconified_cpu_percent"] = iconifiedCpu * 100 / iconifiedS;
    compared["iconified_ticks_per_s"] = iconifiedTicks / iconifiedS;
    compared["iconified_swaps"] = iconifiedSwaps;
    compared["restored_first_tick_swapped"] = firstRestored && firstRestored->swapped ? 1.0 : 0.0;
    compared["restored_frames_per_s"] = restoredFps;
    json["compared"] = compared;
    return finish(json, options);
}
