#include "bench/WatchedRun.h"

#include "app/CanvasOpenGL.h"

#include <wx/frame.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr double LONG_INTERVAL_MS = 20;

}  // namespace

void WatchedRun::run(double stopAfterMs)
{
    watched = openWindow(options);
    shown = Clock::now();
    // Without a canvas the probe gets null and records each tick as not mapped.
    probe.watch(watched.game, watched.canvas ? watched.canvas->GetHandle() : nullptr);
    // Holds the clock just for a bare window with a size asked for; in other cases it runs from
    // the start.
    const bool holdClock = options.window == "bare" && options.size != wxDefaultSize;
    if (holdClock)
        watched.renderTimer->Stop();
    readyTimer.Bind(wxEVT_TIMER, [this, holdClock](wxTimerEvent&) {
        const wxSize asked = outerSize(options);
        if (readyOnScreen(watched, asked)) {
            readyTimer.Stop();
            if (holdClock && !watched.renderTimer->IsRunning())
                watched.renderTimer->Start(RENDER_PERIOD_MS, wxTIMER_CONTINUOUS);
            // The poll is stopped first, so the steady timer is started once per success and not
            // again every 10 ms.
            steadyTimer.StartOnce(static_cast<int>(STEADY_AFTER_MS));
        } else if (watched.frame->GetSize() != asked && ++sizeWaits % 10 == 0) {
            watched.frame->SetSize(asked);
        }
    });
    readyTimer.Start(10);
    steadyTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // The window may have changed during the wait. Polling then starts over, and so does the
        // full second.
        if (!readyOnScreen(watched, outerSize(options))) {
            readyTimer.Start(10);
            return;
        }
        // The snapshot comes before the call, so whatever the call does counts as part of the
        // steady window.
        beginSteady();
        if (steadyCall)
            steadyCall();
    });
    memoryTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sampleMemory(); });
    memoryTimer.Start(1000);
    stopTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { stop(); });
    // With 0 the run lasts until stopSoon()'s timer fires or the window is closed some other way.
    if (stopAfterMs > 0)
        stopTimer.StartOnce(static_cast<int>(stopAfterMs));
    // Blocks until the main loop ends, so code after run() sees the finished records.
    app.OnRun();
}

void WatchedRun::endSteady()
{
    // stop() calls this again after a caller has ended the steady part early; the first snapshot
    // has to stand.
    if (steadyEnded)
        return;
    steadyEnded = true;
    stoppedAt = Clock::now();
    stopUsage = Usage::now();
    stopMainAllocations = allocations::byThisThread();
    stopAllAllocations = allocations::byAllThreads();
    // Read through a pointer into the window, so this has to happen before the window is closed
    // and deleted.
    finalFrameCount = *watched.frameCount;
    if (watched.canvas)
        canvasSize = watched.canvas->GetClientSize();
}

void WatchedRun::report(Figures& json) const
{
    const double windowMs = msBetween(steadyFrom, stoppedAt);
    std::vector<double> intervals;
    std::vector<double> intervalsOutsideBoxes;
    std::vector<double> durations;
    long ticksInWindow = 0;
    long swappedInWindow = 0;
    AllocationCount inTicks;
    long ticksThatAllocated = 0;
    long longIntervals = 0;
    const TickProbe::Tick* previous = nullptr;
    for (const TickProbe::Tick& tick : probe.ticks()) {
        if (tick.start < steadyFrom || tick.start >= stoppedAt)
            continue;
        ++ticksInWindow;
        swappedInWindow += tick.swapped;
        durations.push_back(msBetween(tick.start, tick.end));
        const AllocationCount& a = tick.allocations;
        inTicks = {inTicks.operatorNew + a.operatorNew, inTicks.malloc + a.malloc};
        ticksThatAllocated += (a.operatorNew + a.malloc) > 0;
        if (previous) {
            const double interval = msBetween(previous->start, tick.start);
            intervals.push_back(interval);
            if (!boxBetween(previous->start, tick.start)) {
                intervalsOutsideBoxes.push_back(interval);
                longIntervals += interval > LONG_INTERVAL_MS;
            }
        }
        previous = &tick;
    }
    const double ticks = static_cast<double>(ticksInWindow);
    const double cpu = stopUsage.cpuProcess - steadyUsage.cpuProcess;
    const double cpuMain = stopUsage.cpuMainThread - steadyUsage.cpuMainThread;
    const AllocationCount mainThread = stopMainAllocations - steadyMainAllocations;
    const AllocationCount allThreads = stopAllAllocations - steadyAllAllocations;

    json["steady_window_s"] = windowMs / 1000;
    json["render_ticks"] = ticks;
    json["render_ticks_per_s"] = ticks * 1000 / windowMs;
    json["frames_swapped"] = static_cast<double>(swappedInWindow);
    json["frame_count_at_close"] = finalFrameCount;
    json["canvas_width"] = canvasSize.GetWidth();
    json["canvas_height"] = canvasSize.GetHeight();
    json["tick_interval"] = SampleSummary::of(intervals);
    json["tick_interval_outside_boxes"] = SampleSummary::of(intervalsOutsideBoxes);
    json["intervals_over_20ms_outside_boxes"] = static_cast<double>(longIntervals);
    json["tick_handler"] = SampleSummary::of(durations);
    json["boxes_answered"] = static_cast<double>(answerer.boxes().size());
    json["cpu_s_per_frame_process"] = cpu / ticks;
    json["cpu_s_per_frame_main_thread"] = cpuMain / ticks;
    json["cpu_share_of_one_core_process"] = cpu * 1000 / windowMs;
    json["peak_rss_kb"] = static_cast<double>(stopUsage.peakKb);
    json["render_tick_operator_new_per_tick"] = static_cast<double>(inTicks.operatorNew) / ticks;
    json["render_tick_malloc_per_tick"] = static_cast<double>(inTicks.malloc) / ticks;
    json["render_ticks_that_allocated"] = static_cast<double>(ticksThatAllocated);
    json["main_thread_malloc_per_tick"] = static_cast<double>(mainThread.malloc) / ticks;
    json["main_thread_operator_new_per_tick"] = static_cast<double>(mainThread.operatorNew) / ticks;
    json["all_threads_malloc_per_tick"] = static_cast<double>(allThreads.malloc) / ticks;
    // When the slow ones came, to tell start-up effects and boxes from load.
    Figures& slow = json["intervals_over_15ms_at_s"];
    slow = Figures::object();
    int listed = 0;
    for (size_t n = 1; n < probe.ticks().size() && listed < 20; ++n) {
        const auto& tick = probe.ticks()[n];
        const double interval = msBetween(probe.ticks()[n - 1].start, tick.start);
        if (tick.start < steadyFrom || tick.start >= stoppedAt || interval <= 15)
            continue;
        ++listed;
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", msBetween(shown, tick.start) / 1000);
        slow[at] = {
            {"interval_ms", interval},
            {"previous_tick_ms", msBetween(probe.ticks()[n - 1].start, probe.ticks()[n - 1].end)},
            {"box_in_between", boxBetween(probe.ticks()[n - 1].start, tick.start) ? 1 : 0}};
    }
    Figures& rss = json["rss_kb_by_second"];
    rss = Figures::object();
    for (const auto& sample : memory)
        rss[std::to_string(static_cast<int>(msBetween(shown, sample.first) / 1000 + 0.5))] =
            static_cast<double>(sample.second);

    std::printf("render ticks %.1f /s over %.1f s, %ld swapped; FrameCount %d at close; "
                "canvas %dx%d\n",
                ticks * 1000 / windowMs, windowMs / 1000, swappedInWindow, finalFrameCount,
                canvasSize.GetWidth(), canvasSize.GetHeight());
    SampleSummary::of(intervals).print("interval between ticks");
    SampleSummary::of(intervalsOutsideBoxes).print("interval, boxes left out");
    std::printf("intervals over 20 ms outside boxes: %ld; boxes answered: %zu\n", longIntervals,
                answerer.boxes().size());
    SampleSummary::of(durations).print("render tick handler");
    std::printf("CPU per frame: %.3f ms process, %.3f ms main thread (%.0f %% of a core)\n",
                cpu / ticks * 1000, cpuMain / ticks * 1000, cpu * 100000 / windowMs);
    std::printf("allocations per render tick: operator new %.3f, malloc %.3f (%ld ticks "
                "allocated); main thread per tick cycle: malloc %.3f; all threads %.3f\n",
                static_cast<double>(inTicks.operatorNew) / ticks,
                static_cast<double>(inTicks.malloc) / ticks, ticksThatAllocated,
                static_cast<double>(mainThread.malloc) / ticks,
                static_cast<double>(allThreads.malloc) / ticks);
    if (!memory.empty())
        std::printf("resident memory: %ld kB at 1 s, %ld kB at %zu s; peak %ld kB\n",
                    memory.front().second, memory.back().second, memory.size(), stopUsage.peakKb);
}

Figures WatchedRun::steadyFigures() const
{
    const double windowS = msBetween(steadyFrom, stoppedAt) / 1000;
    long ticks = 0;
    long swapped = 0;
    std::vector<double> durations;
    std::vector<double> gaps;
    const TickProbe::Tick* previous = nullptr;
    for (const TickProbe::Tick& tick : probe.ticks()) {
        if (tick.start < steadyFrom || tick.start >= stoppedAt)
            continue;
        ++ticks;
        swapped += tick.swapped;
        durations.push_back(msBetween(tick.start, tick.end));
        // From the end of one handler to the start of the next, the time left to the rest of the
        // loop. Ticks at 0 to 4 ms and 16 to 20 ms give a gap of 12, where report() has an
        // interval of 16.
        if (previous)
            gaps.push_back(msBetween(previous->end, tick.start));
        previous = &tick;
    }
    // Frames are the ticks that swapped, so this rate falls below the tick rate when some ticks
    // draw nothing.
    return {{"frames_per_s", static_cast<double>(swapped) / windowS},
            {"ticks_per_s", static_cast<double>(ticks) / windowS},
            {"tick_median_ms", SampleSummary::of(durations).median},
            {"gap_median_ms", SampleSummary::of(gaps).median},
            {"cpu_percent", (stopUsage.cpuProcess - steadyUsage.cpuProcess) * 100 / windowS},
            {"canvas_width", canvasSize.GetWidth()},
            {"canvas_height", canvasSize.GetHeight()}};
}

bool WatchedRun::boxBetween(Clock::time_point from, Clock::time_point to) const
{
    // Both ends count, and a box is placed by the moment it was shown, not by how long it stayed
    // open.
    return std::any_of(answerer.boxes().begin(), answerer.boxes().end(),
                       [&](const ShownBox& box) { return box.shown >= from && box.shown <= to; });
}

// The counterpart of endSteady(): each value taken here is subtracted from the one taken there.
void WatchedRun::beginSteady()
{
    steadyFrom = Clock::now();
    steadyUsage = Usage::now();
    steadyMainAllocations = allocations::byThisThread();
    steadyAllAllocations = allocations::byAllThreads();
}

void WatchedRun::stop()
{
    // Comes first, so that the closing and the box it shows stay out of the steady figures, and
    // while the window's pointers still hold.
    endSteady();
    memoryTimer.Stop();
    watched.renderTimer->Stop();
    watched.frame->Close();
}
