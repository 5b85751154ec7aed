// The program's own main window, built and run as the program does, and
// watched from the application object: how many render ticks it gets, how
// regularly, what they cost in CPU time and allocations, how long a key
// takes to show, and how long start-up takes. Every box is answered with OK
// at once.
//
//   program_bench run --seconds 20 --out FILE     the window left alone
//   program_bench play --seconds 20 --out FILE    keys every 50 ms, game overs
//   program_bench keys --keys 50 --out FILE       key to picture
//   program_bench startup --runs 5 --out FILE     start-up, in fresh processes
//   program_bench by-hand --out FILE              the drawing timed by hand in the window
#include "bench/AllocationCounter.h"
#include "bench/JsonWriter.h"
#include "bench/KeySender.h"
#include "bench/SampleSummary.h"
#include "bench/TickProbe.h"

#include "app/CanvasOpenGL.h"
#include "app/MainWindow.h"
#include "app/OpenglFrm.h"
#include "tests/harness/MessageBoxLog.h"
#include "tests/harness/Toolkit.h"
#include "view/Scene.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <GL/gl.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double STEADY_AFTER_MS = 1000;  // start-up settles within this
constexpr double LONG_INTERVAL_MS = 20;
constexpr int PLAY_KEY_PERIOD_MS = 50;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Sees every event handler the toolkit calls; tells the probe about render
// ticks and the canvas's key handler.
class ProgramBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }

    void watch(TickProbe* watching) { probe = watching; }

    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override
    {
        const bool renderTick =
            probe && event.GetEventType() == wxEVT_TIMER && event.GetId() == ID_RENDERTIMER;
        const bool key =
            probe && event.GetEventType() == wxEVT_KEY_DOWN && dynamic_cast<CanvasOpenGL*>(handler);
        if (renderTick)
            probe->tickStarts();
        if (key)
            probe->keyStarts();
        wxApp::CallEventHandler(handler, functor, event);
        if (renderTick)
            probe->tickEnds();
        if (key)
            probe->keyEnds();
    }

private:
    TickProbe* probe = nullptr;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ProgramBenchApp);

namespace {

struct Usage {
    double cpuProcess = 0;     // seconds, all threads
    double cpuMainThread = 0;  // seconds
    long peakKb = 0;
};

Usage usageNow()
{
    rusage self{};
    rusage thread{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_THREAD, &thread);
    return {seconds(self.ru_utime) + seconds(self.ru_stime),
            seconds(thread.ru_utime) + seconds(thread.ru_stime), self.ru_maxrss};
}

// Resident memory from the kernel, read without the C library's buffers so
// that sampling allocates nothing.
long residentKb()
{
    const int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return -1;
    char text[128] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return -1;
    long size = 0;
    long resident = 0;
    if (std::sscanf(text, "%ld %ld", &size, &resident) != 2)
        return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Options {
    std::string mode;
    std::string out;
    double seconds = 20;
    int keys = 50;
    int runs = 5;
};

Options parse(int argc, char** argv)
{
    Options options;
    if (argc > 1)
        options.mode = argv[1];
    for (int n = 2; n + 1 < argc; n += 2) {
        const std::string flag = argv[n];
        if (flag == "--out")
            options.out = argv[n + 1];
        else if (flag == "--seconds")
            options.seconds = std::atof(argv[n + 1]);
        else if (flag == "--keys")
            options.keys = std::atoi(argv[n + 1]);
        else if (flag == "--runs")
            options.runs = std::atoi(argv[n + 1]);
    }
    return options;
}

bool writeFigures(const JsonWriter& json, const Options& options)
{
    if (options.out.empty() || json.writeTo(options.out))
        return true;
    std::fprintf(stderr, "program_bench: cannot write %s\n", options.out.c_str());
    return false;
}

void printSummary(const char* label, const SampleSummary& s)
{
    std::printf("%-40s median %7.3f  p99 %7.3f  max %7.3f ms (%zu)\n", label, s.median, s.p99,
                s.max, s.count);
}

// One run of the main window under the probe, until it is closed the way a
// user closes it (which shows "close!", answered too).
class WatchedRun {
public:
    explicit WatchedRun(ProgramBenchApp& application)
        : app(application),
          probe(20000),
          frame(nullptr)
    {
        application.watch(&probe);
        memory.reserve(1000);
    }

    ~WatchedRun() { app.watch(nullptr); }

    // Opens the window and runs the toolkit's main loop until the window is
    // gone; `stopAfter` closes it that long after it was shown.
    void run(double stopAfterMs)
    {
        frame = openMainWindow();
        shown = Clock::now();
        probe.watch(&frame->Game, frame->Canvas ? frame->Canvas->GetHandle() : nullptr);
        steadyTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { beginSteady(); });
        steadyTimer.StartOnce(static_cast<int>(STEADY_AFTER_MS));
        memoryTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sampleMemory(); });
        memoryTimer.Start(1000);
        stopTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { stop(); });
        if (stopAfterMs > 0)
            stopTimer.StartOnce(static_cast<int>(stopAfterMs));
        app.OnRun();
    }

    void stopSoon(int milliseconds) { stopTimer.StartOnce(milliseconds); }

    OpenglFrm& window() { return *frame; }
    const TickProbe& ticks() const { return probe; }
    const MessageBoxLog& boxes() const { return answerer; }
    Clock::time_point shownAt() const { return shown; }

    // The figures of the steady part of the run, from a second after the
    // window was shown until it was closed.
    void report(JsonWriter& json) const
    {
        const double windowMs = msBetween(steadyFrom, stoppedAt);
        std::vector<double> intervals;
        std::vector<double> intervalsOutsideBoxes;
        std::vector<double> durations;
        std::vector<double> swapTimes;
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
            if (tick.swapped)
                swapTimes.push_back(tick.swapMs);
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

        json.add("steady_window_s", windowMs / 1000);
        json.add("render_ticks", ticks);
        json.add("render_ticks_per_s", ticks * 1000 / windowMs);
        json.add("frames_swapped", static_cast<double>(swappedInWindow));
        json.add("frame_count_at_close", finalFrameCount);
        json.add("canvas_width", canvasSize.GetWidth());
        json.add("canvas_height", canvasSize.GetHeight());
        json.add("tick_interval", SampleSummary::of(intervals));
        json.add("tick_interval_outside_boxes", SampleSummary::of(intervalsOutsideBoxes));
        json.add("intervals_over_20ms_outside_boxes", static_cast<double>(longIntervals));
        json.add("tick_handler", SampleSummary::of(durations));
        json.add("swap_in_tick", SampleSummary::of(swapTimes));
        json.add("boxes_answered", static_cast<double>(answerer.boxes().size()));
        json.add("cpu_s_per_frame_process", cpu / ticks);
        json.add("cpu_s_per_frame_main_thread", cpuMain / ticks);
        json.add("cpu_share_of_one_core_process", cpu * 1000 / windowMs);
        json.add("peak_rss_kb", static_cast<double>(stopUsage.peakKb));
        json.add("render_tick_operator_new_per_tick",
                 static_cast<double>(inTicks.operatorNew) / ticks);
        json.add("render_tick_malloc_per_tick", static_cast<double>(inTicks.malloc) / ticks);
        json.add("render_ticks_that_allocated", static_cast<double>(ticksThatAllocated));
        json.add("main_thread_malloc_per_tick", static_cast<double>(mainThread.malloc) / ticks);
        json.add("main_thread_operator_new_per_tick",
                 static_cast<double>(mainThread.operatorNew) / ticks);
        json.add("all_threads_malloc_per_tick", static_cast<double>(allThreads.malloc) / ticks);
        // When the slow ones came, to tell start-up effects and boxes from load.
        json.beginObject("intervals_over_15ms_at_s");
        int listed = 0;
        for (size_t n = 1; n < probe.ticks().size() && listed < 20; ++n) {
            const auto& tick = probe.ticks()[n];
            const double interval = msBetween(probe.ticks()[n - 1].start, tick.start);
            if (tick.start < steadyFrom || tick.start >= stoppedAt || interval <= 15)
                continue;
            ++listed;
            char at[32];
            std::snprintf(at, sizeof at, "%.3f", msBetween(shown, tick.start) / 1000);
            json.beginObject(at);
            json.add("interval_ms", interval);
            json.add("previous_tick_ms",
                     msBetween(probe.ticks()[n - 1].start, probe.ticks()[n - 1].end));
            json.add("box_in_between", boxBetween(probe.ticks()[n - 1].start, tick.start) ? 1 : 0);
            json.endObject();
        }
        json.endObject();
        json.beginObject("rss_kb_by_second");
        for (const auto& sample : memory)
            json.add(std::to_string(static_cast<int>(msBetween(shown, sample.first) / 1000 + 0.5)),
                     static_cast<double>(sample.second));
        json.endObject();

        std::printf("render ticks %.1f /s over %.1f s, %ld swapped; FrameCount %d at close; "
                    "canvas %dx%d\n",
                    ticks * 1000 / windowMs, windowMs / 1000, swappedInWindow, finalFrameCount,
                    canvasSize.GetWidth(), canvasSize.GetHeight());
        printSummary("interval between ticks", SampleSummary::of(intervals));
        printSummary("interval, boxes left out", SampleSummary::of(intervalsOutsideBoxes));
        std::printf("intervals over 20 ms outside boxes: %ld; boxes answered: %zu\n", longIntervals,
                    answerer.boxes().size());
        printSummary("render tick handler", SampleSummary::of(durations));
        printSummary("swap within the tick", SampleSummary::of(swapTimes));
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
                        memory.front().second, memory.back().second, memory.size(),
                        stopUsage.peakKb);
    }

private:
    bool boxBetween(Clock::time_point from, Clock::time_point to) const
    {
        return std::any_of(
            answerer.boxes().begin(), answerer.boxes().end(),
            [&](const ShownBox& box) { return box.shown >= from && box.shown <= to; });
    }

    void beginSteady()
    {
        steadyFrom = Clock::now();
        steadyUsage = usageNow();
        steadyMainAllocations = allocations::byThisThread();
        steadyAllAllocations = allocations::byAllThreads();
    }

    void sampleMemory()
    {
        if (memory.size() < memory.capacity())
            memory.emplace_back(Clock::now(), residentKb());
    }

    void stop()
    {
        stoppedAt = Clock::now();
        stopUsage = usageNow();
        stopMainAllocations = allocations::byThisThread();
        stopAllAllocations = allocations::byAllThreads();
        finalFrameCount = frame->FrameCount;
        if (frame->Canvas)
            canvasSize = frame->Canvas->GetClientSize();
        memoryTimer.Stop();
        frame->Close();
    }

    ProgramBenchApp& app;
    MessageBoxLog answerer;
    TickProbe probe;
    OpenglFrm* frame;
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

ProgramBenchApp& benchApp()
{
    return static_cast<ProgramBenchApp&>(*wxTheApp);
}

int runAlone(const Options& options)
{
    WatchedRun run(benchApp());
    run.run(options.seconds * 1000);
    JsonWriter json;
    json.add("mode", "window left alone");
    run.report(json);
    return writeFigures(json, options) ? 0 : 1;
}

// Keys every 50 ms in a fixed round: turns, moves and a drop every other
// key, near the middle, so that the stack grows fast and games end.
int runPlay(const Options& options)
{
    KeySender keyboard;
    if (!keyboard.ready()) {
        std::fprintf(stderr, "program_bench: the display has no test extension\n");
        return 1;
    }
    const KeySym round[] = {XK_Up,    XK_Down, XK_Left, XK_Down, XK_Right,
                            XK_Right, XK_Down, XK_Left, XK_Up,   XK_Down};
    size_t next = 0;
    wxTimer keyTimer;
    keyTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        keyboard.tap(round[next % std::size(round)]);
        ++next;
    });
    keyTimer.Start(PLAY_KEY_PERIOD_MS);
    WatchedRun run(benchApp());
    run.run(options.seconds * 1000);
    JsonWriter json;
    json.add("mode", "keys every 50 ms");
    json.add("keys_sent", static_cast<double>(next));
    json.add("keys_handled", static_cast<double>(run.ticks().keys().size()));
    long gameOvers = 0;
    for (const auto& box : run.boxes().boxes())
        gameOvers += box.message.StartsWith("Game Over!");
    json.add("game_overs", static_cast<double>(gameOvers));
    std::printf("play: %zu keys sent, %zu handled, %ld game overs\n", next,
                run.ticks().keys().size(), gameOvers);
    run.report(json);
    return writeFigures(json, options) ? 0 : 1;
}

// Left and right in turn at uneven times, so that keys fall at every phase
// of the render period; each key's picture is the first swapped frame of a
// tick that began after the key's handler had returned.
int runKeys(const Options& options)
{
    KeySender keyboard;
    if (!keyboard.ready()) {
        std::fprintf(stderr, "program_bench: the display has no test extension\n");
        return 1;
    }
    std::mt19937 random(1);
    std::uniform_int_distribution<int> gap(37, 91);
    std::vector<Clock::time_point> sent;
    sent.reserve(static_cast<size_t>(options.keys));
    WatchedRun run(benchApp());
    wxTimer keyTimer;
    keyTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        sent.push_back(keyboard.tap(sent.size() % 2 ? XK_Right : XK_Left));
        if (static_cast<int>(sent.size()) < options.keys)
            keyTimer.StartOnce(gap(random));
        else
            run.stopSoon(500);
    });
    keyTimer.StartOnce(1500);
    run.run(0);

    const auto& keys = run.ticks().keys();
    const auto& ticks = run.ticks().ticks();
    std::vector<double> toPicture;
    std::vector<double> toHandler;
    std::vector<double> handlerToPicture;
    std::vector<double> waitForTick;
    std::vector<double> pictureTick;
    long withoutEffect = 0;
    for (size_t n = 0; n < keys.size() && n < sent.size(); ++n) {
        withoutEffect += keys[n].pieceXBefore == keys[n].pieceXAfter;
        const auto picture = std::find_if(ticks.begin(), ticks.end(), [&](const auto& tick) {
            return tick.swapped && tick.start >= keys[n].handled;
        });
        if (picture == ticks.end())
            continue;
        toPicture.push_back(msBetween(sent[n], picture->end));
        toHandler.push_back(msBetween(sent[n], keys[n].handled));
        handlerToPicture.push_back(msBetween(keys[n].handled, picture->end));
        waitForTick.push_back(msBetween(keys[n].handled, picture->start));
        pictureTick.push_back(msBetween(picture->start, picture->end));
    }
    JsonWriter json;
    json.add("keys_sent", static_cast<double>(sent.size()));
    json.add("keys_handled", static_cast<double>(keys.size()));
    json.add("keys_without_effect", static_cast<double>(withoutEffect));
    json.add("key_to_picture", SampleSummary::of(toPicture));
    json.add("key_to_handler", SampleSummary::of(toHandler));
    json.add("handler_to_picture", SampleSummary::of(handlerToPicture));
    json.add("handler_to_next_tick", SampleSummary::of(waitForTick));
    json.add("picture_tick", SampleSummary::of(pictureTick));
    std::printf("keys: %zu sent, %zu handled, %ld without effect\n", sent.size(), keys.size(),
                withoutEffect);
    printSummary("key to picture", SampleSummary::of(toPicture));
    printSummary("key to handler", SampleSummary::of(toHandler));
    printSummary("handler to picture", SampleSummary::of(handlerToPicture));
    printSummary("  of which waiting for the tick", SampleSummary::of(waitForTick));
    printSummary("  of which the tick itself", SampleSummary::of(pictureTick));
    return writeFigures(json, options) ? 0 : 1;
}

// The render tick's drawing done by hand on the real window's canvas, with
// the render timer stopped: tells the drawing's own cost in that window from
// what the event loop adds around it.
int runByHand(const Options& options)
{
    WatchedRun run(benchApp());
    std::vector<double> finished;
    std::vector<double> returned;
    wxTimer start;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        OpenglFrm& frame = run.window();
        frame.RenderTimer->Stop();
        for (int n = 0; n < 600; ++n) {
            wxMilliSleep(10);
            const auto t0 = Clock::now();
            frame.Canvas->MakeCurrent();
            scene::beginFrame();
            frame.Game.draw(n);
            frame.Canvas->SwapBuffers();
            const auto t1 = Clock::now();
            if (n % 2)
                glFinish();
            (n % 2 ? finished : returned).push_back(msBetween(t0, n % 2 ? Clock::now() : t1));
        }
        frame.RenderTimer->Start(10);
        run.stopSoon(100);
    });
    start.StartOnce(1500);
    run.run(0);
    printSummary("by hand, swap returned", SampleSummary::of(returned));
    printSummary("by hand, finished", SampleSummary::of(finished));
    JsonWriter json;
    json.add("by_hand_swap_returned", SampleSummary::of(returned));
    json.add("by_hand_finished", SampleSummary::of(finished));
    return writeFigures(json, options) ? 0 : 1;
}

double realtimeMs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// How long ago the kernel started this process, in its clock ticks.
double msSinceProcessStart()
{
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return -1;
    char text[1024] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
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
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs =
        static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) * 1e-6;
    return nowMs -
           static_cast<double>(startTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct StartClock {
    Clock::time_point atMain;
    double sinceProcessStartMs;  // at main, by the kernel's start time
    double sinceLaunchMs;        // at main, by the launcher's stamp; -1 without one
};

// One start-up, in this process: prints one line of figures.
int startupOnce(const StartClock& start)
{
    WatchedRun run(benchApp());
    run.stopSoon(1000);
    run.run(0);
    const auto& boxes = run.boxes().boxes();
    if (boxes.empty() || boxes.front().caption != "OpenGl Info") {
        std::fprintf(stderr, "program_bench: no \"OpenGl Info\" box at start-up\n");
        return 1;
    }
    const Clock::time_point box = boxes.front().shown;
    const double mainToBox = msBetween(start.atMain, box);
    double toFirstFrame = -1;
    double toFirstMappedFrame = -1;
    for (const auto& tick : run.ticks().ticks()) {
        if (!tick.swapped || tick.start < run.shownAt())
            continue;
        if (toFirstFrame < 0)
            toFirstFrame = msBetween(box, tick.end);
        if (tick.mapped) {
            toFirstMappedFrame = msBetween(box, tick.end);
            break;
        }
    }
    std::printf("startup-once %.3f %.3f %.3f %.3f %.3f %.3f\n",
                start.sinceLaunchMs < 0 ? -1 : start.sinceLaunchMs + mainToBox,
                start.sinceProcessStartMs + mainToBox, mainToBox, msBetween(box, run.shownAt()),
                toFirstFrame, toFirstMappedFrame);
    return 0;
}

// Starts this program afresh for each run and gathers the lines it prints.
int startup(const Options& options, const char* self)
{
    const char* names[] = {"launch_to_box",     "process_start_to_box",
                           "main_to_box",       "ok_to_show_returned",
                           "ok_to_first_frame", "ok_to_first_frame_on_screen"};
    std::vector<std::vector<double>> figures(std::size(names));
    for (int n = 0; n < options.runs; ++n) {
        int out[2];
        if (pipe(out) != 0)
            return 1;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f", realtimeMs());
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            setenv("BENCH_LAUNCH_MS", stamp, 1);
            execl(self, self, "startup-once", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string text;
        char chunk[512];
        for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<size_t>(got));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        const size_t line = text.find("startup-once ");
        double v[6];
        if (line == std::string::npos ||
            std::sscanf(text.c_str() + line, "startup-once %lf %lf %lf %lf %lf %lf", &v[0], &v[1],
                        &v[2], &v[3], &v[4], &v[5]) != 6) {
            std::fprintf(stderr, "program_bench: start-up run %d gave no figures\n", n + 1);
            return 1;
        }
        for (size_t f = 0; f < std::size(names); ++f)
            figures[f].push_back(v[f]);
    }
    JsonWriter json;
    json.add("runs", options.runs);
    for (size_t f = 0; f < std::size(names); ++f) {
        json.add(names[f], SampleSummary::of(figures[f]));
        printSummary(names[f], SampleSummary::of(figures[f]));
    }
    return writeFigures(json, options) ? 0 : 1;
}

int runMode(const Options& options, const StartClock& start)
{
    if (options.mode == "run")
        return runAlone(options);
    if (options.mode == "play")
        return runPlay(options);
    if (options.mode == "keys")
        return runKeys(options);
    if (options.mode == "by-hand")
        return runByHand(options);
    if (options.mode == "startup-once")
        return startupOnce(start);
    std::fprintf(stderr, "usage: program_bench run|play|keys|startup [--out FILE] "
                         "[--seconds S] [--keys N] [--runs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    StartClock start{Clock::now(), msSinceProcessStart(), -1};
    if (const char* launched = std::getenv("BENCH_LAUNCH_MS"))
        start.sinceLaunchMs = realtimeMs() - std::atof(launched);
    const Options options = parse(argc, argv);
    if (options.mode == "startup")
        return startup(options, "/proc/self/exe");

    return runWithToolkit(argc, argv, "program_bench",
                          [&options, &start] { return runMode(options, start); });
}
