#pragma once

#include "bench/AllocationCounter.h"
#include "bench/BenchClock.h"
#include "bench/Figures.h"
#include "bench/Options.h"
#include "bench/ProgramBenchApp.h"
#include "bench/TickProbe.h"
#include "bench/Usage.h"
#include "bench/WatchedWindow.h"

#include "tests/harness/MessageBoxLog.h"

#include <wx/timer.h>

#include <functional>
#include <utility>
#include <vector>

// One run of a window under the probe, until it is closed the way a user
// closes it (which shows "close!" in the program, answered too).
class WatchedRun {
public:
    explicit WatchedRun(ProgramBenchApp& application, const Options& runOptions = Options())
        : app(application),
          options(runOptions),
          probe(20000)
    {
        application.watch(&probe);
        memory.reserve(1000);
    }

    ~WatchedRun() { app.watch(nullptr); }

    // Called once the steady part of the run begins.
    void onSteady(std::function<void()> call) { steadyCall = std::move(call); }

    // Opens the window and runs the toolkit's main loop until the window is
    // gone; `stopAfter` closes it that long after it was shown. The steady
    // part begins once the window has been on the screen at its size for a
    // second. The window manager may change the outer size once it has added
    // its decorations: the size is then asked for again. The bare loop's
    // frames, once longer than its period, leave GTK no time to carry out a
    // new size, so its clock waits until the window has it.
    void run(double stopAfterMs);

    void stopSoon(int milliseconds) { stopTimer.StartOnce(milliseconds); }

    // Ends the steady part of the run, leaving the window open.
    void endSteady();

    WatchedWindow& window() { return watched; }
    const TickProbe& ticks() const { return probe; }
    const MessageBoxLog& boxes() const { return answerer; }
    Clock::time_point shownAt() const { return shown; }

    // The figures of the steady part of the run, from a second after the
    // window was shown until it was closed.
    void report(Figures& json) const;

    // The steady part's frames per second, render ticks per second, CPU share
    // and canvas size, for the compare mode.
    Figures steadyFigures() const;

    // How long the window is watched before the steady part begins.
    static constexpr double STEADY_AFTER_MS = 1000;

private:
    bool boxBetween(Clock::time_point from, Clock::time_point to) const;

    void beginSteady();

    void sampleMemory()
    {
        if (memory.size() < memory.capacity())
            memory.emplace_back(Clock::now(), residentKb());
    }

    // The render clock is stopped first: the bare loop, drawing frames
    // longer than its period, would never let the toolkit delete it.
    void stop();

    ProgramBenchApp& app;
    const Options options;
    MessageBoxLog answerer;
    TickProbe probe;
    WatchedWindow watched;
    std::function<void()> steadyCall;
    bool steadyEnded = false;
    int sizeWaits = 0;
    wxTimer readyTimer;
    wxTimer steadyTimer;
    wxTimer memoryTimer;
    wxTimer stopTimer;
    Clock::time_point shown;
    Clock::time_point steadyFrom;
    Clock::time_point stoppedAt;
    Usage steadyUsage;
    Usage stopUsage;
    AllocationCount steadyMainAllocations;
    AllocationCount steadyAllAllocations;
    AllocationCount stopMainAllocations;
    AllocationCount stopAllAllocations;
    int finalFrameCount = 0;
    wxSize canvasSize;
    std::vector<std::pair<Clock::time_point, long>> memory;
};
