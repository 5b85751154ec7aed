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
//   program_bench pace --seconds 8 --out FILE     frames per second, then iconified
//   program_bench compare --out FILE              the program beside the bare loop
//
// Every mode but compare takes --window program|bare (the program's window,
// the default, or the bare loop it is measured against) and --size WxH (the
// window's outer size once shown; the program's own size by default).
#include "bench/AllocationCounter.h"
#include "bench/BareLoopFrame.h"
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
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double STEADY_AFTER_MS = 1000;  // start-up settles within this
constexpr double LONG_INTERVAL_MS = 20;
constexpr int PLAY_KEY_PERIOD_MS = 50;
constexpr int RENDER_PERIOD_MS = 10;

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
    std::string window = "program";
    wxSize size = wxDefaultSize;
    double seconds = 20;
    double iconifiedSeconds = 5;
    int keys = 50;
    int runs = 5;
    int rounds = 2;
};

wxSize parseSize(const std::string& text)
{
    int width = 0;
    int height = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2)
        return wxDefaultSize;
    return {width, height};
}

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
        else if (flag == "--rounds")
            options.rounds = std::atoi(argv[n + 1]);
        else if (flag == "--iconified-seconds")
            options.iconifiedSeconds = std::atof(argv[n + 1]);
        else if (flag == "--window")
            options.window = argv[n + 1];
        else if (flag == "--size")
            options.size = parseSize(argv[n + 1]);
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

// One line that the compare mode reads back from a run in a process of its
// own: "figures: name=value ...".
using Figures = std::vector<std::pair<std::string, double>>;

void printFigures(const Figures& figures)
{
    std::printf("figures:");
    for (const auto& [name, value] : figures)
        std::printf(" %s=%.6g", name.c_str(), value);
    std::printf("\n");
}

Figures parseFigures(const std::string& text)
{
    Figures figures;
    const size_t line = text.find("figures:");
    if (line == std::string::npos)
        return figures;
    const size_t end = text.find('\n', line);
    std::string rest = text.substr(line + 8, end == std::string::npos ? end : end - line - 8);
    for (size_t at = 0; at < rest.size();) {
        const size_t space = rest.find(' ', at);
        const std::string item = rest.substr(at, space == std::string::npos ? space : space - at);
        const size_t equals = item.find('=');
        if (equals != std::string::npos)
            figures.emplace_back(item.substr(0, equals), std::atof(item.c_str() + equals + 1));
        if (space == std::string::npos)
            break;
        at = space + 1;
    }
    return figures;
}

// Runs actions one after another in the event loop, each once the time given
// has passed since the one before and its condition (if any) holds. Between
// steps nothing runs but one timer, so that it costs the watched window
// nothing it would not spend anyway.
class Sequence {
public:
    struct Step {
        double afterMs;
        std::function<bool()> ready;
        std::function<void()> action;
    };

    explicit Sequence(std::vector<Step> sequence)
        : steps(std::move(sequence))
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { advance(); });
    }

    void start()
    {
        since = Clock::now();
        advance();
    }

private:
    static constexpr int POLL_MS = 20;

    void advance()
    {
        while (next < steps.size()) {
            const Step& step = steps[next];
            const double left = step.afterMs - msBetween(since, Clock::now());
            if (left > 0) {
                timer.StartOnce(static_cast<int>(std::ceil(left)));
                return;
            }
            if (step.ready && !step.ready()) {
                timer.StartOnce(POLL_MS);
                return;
            }
            step.action();
            since = Clock::now();
            ++next;
        }
    }

    std::vector<Step> steps;
    size_t next = 0;
    Clock::time_point since;
    wxTimer timer;
};

// What the benchmark reads of the window it watches. The program's main
// window and the bare loop name these parts alike.
struct WatchedWindow {
    wxFrame* frame = nullptr;
    CanvasOpenGL* canvas = nullptr;
    Game* game = nullptr;
    const int32_t* frameCount = nullptr;
    wxTimer* renderTimer = nullptr;
};

template <typename Window> WatchedWindow watchedWindow(Window* window)
{
    return {window, window->Canvas, &window->Game, &window->FrameCount, window->RenderTimer};
}

// The program's window is this large, outside, when first shown.
const wxSize PROGRAM_SIZE(1254, 710);

wxSize outerSize(const Options& options)
{
    return options.size == wxDefaultSize ? PROGRAM_SIZE : options.size;
}

// The window the options name, shown, and then given the outer size they ask
// for (the program's own by default: the bare loop, realized before it is
// shown, gets its decorations added around the size it was made with).
WatchedWindow openWindow(const Options& options)
{
    WatchedWindow window;
    if (options.window == "bare") {
        auto* bare = new BareLoopFrame();
        wxTheApp->SetTopWindow(bare);
        bare->Show(true);
        window = watchedWindow(bare);
    } else {
        window = watchedWindow(openMainWindow());
    }
    window.frame->SetSize(outerSize(options));
    return window;
}

// The toolkit reports a size before the window manager has granted it, and
// a window not yet at its size costs less to draw: the view counts as ready
// once its window on the server is viewable at the size the layout gave it.
bool readyOnScreen(const WatchedWindow& window, const wxSize& asked)
{
    if (!window.canvas)
        return true;
    const wxSize canvas = window.canvas->GetClientSize();
    const int laidOutWidth = static_cast<int>(0.9 * window.frame->GetClientSize().GetWidth());
    const Window onServer = window.canvas->GetXWindow();
    XWindowAttributes attributes{};
    return window.frame->GetSize() == asked && canvas.GetWidth() == laidOutWidth && onServer &&
           XGetWindowAttributes(wxGetX11Display(), onServer, &attributes) &&
           attributes.map_state == IsViewable && attributes.width == canvas.GetWidth() &&
           attributes.height == canvas.GetHeight();
}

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
    void run(double stopAfterMs)
    {
        watched = openWindow(options);
        shown = Clock::now();
        probe.watch(watched.game, watched.canvas ? watched.canvas->GetHandle() : nullptr);
        const bool holdClock = options.window == "bare" && options.size != wxDefaultSize;
        if (holdClock)
            watched.renderTimer->Stop();
        readyTimer.Bind(wxEVT_TIMER, [this, holdClock](wxTimerEvent&) {
            const wxSize asked = outerSize(options);
            if (readyOnScreen(watched, asked)) {
                readyTimer.Stop();
                if (holdClock && !watched.renderTimer->IsRunning())
                    watched.renderTimer->Start(RENDER_PERIOD_MS, wxTIMER_CONTINUOUS);
                steadyTimer.StartOnce(static_cast<int>(STEADY_AFTER_MS));
            } else if (watched.frame->GetSize() != asked && ++sizeWaits % 10 == 0) {
                watched.frame->SetSize(asked);
            }
        });
        readyTimer.Start(10);
        steadyTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!readyOnScreen(watched, outerSize(options))) {
                readyTimer.Start(10);
                return;
            }
            beginSteady();
            if (steadyCall)
                steadyCall();
        });
        memoryTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sampleMemory(); });
        memoryTimer.Start(1000);
        stopTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { stop(); });
        if (stopAfterMs > 0)
            stopTimer.StartOnce(static_cast<int>(stopAfterMs));
        app.OnRun();
    }

    void stopSoon(int milliseconds) { stopTimer.StartOnce(milliseconds); }

    // Ends the steady part of the run, leaving the window open.
    void endSteady()
    {
        if (steadyEnded)
            return;
        steadyEnded = true;
        stoppedAt = Clock::now();
        stopUsage = usageNow();
        stopMainAllocations = allocations::byThisThread();
        stopAllAllocations = allocations::byAllThreads();
        finalFrameCount = *watched.frameCount;
        if (watched.canvas)
            canvasSize = watched.canvas->GetClientSize();
    }

    WatchedWindow& window() { return watched; }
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

    // The steady part's frames per second, render ticks per second, CPU share
    // and canvas size, for the compare mode.
    Figures steadyFigures() const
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
            if (previous)
                gaps.push_back(msBetween(previous->end, tick.start));
            previous = &tick;
        }
        return {{"frames_per_s", static_cast<double>(swapped) / windowS},
                {"ticks_per_s", static_cast<double>(ticks) / windowS},
                {"tick_median_ms", SampleSummary::of(durations).median},
                {"gap_median_ms", SampleSummary::of(gaps).median},
                {"cpu_percent", (stopUsage.cpuProcess - steadyUsage.cpuProcess) * 100 / windowS},
                {"canvas_width", canvasSize.GetWidth()},
                {"canvas_height", canvasSize.GetHeight()}};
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

    // The render clock is stopped first: the bare loop, drawing frames
    // longer than its period, would never let the toolkit delete it.
    void stop()
    {
        endSteady();
        memoryTimer.Stop();
        watched.renderTimer->Stop();
        watched.frame->Close();
    }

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

ProgramBenchApp& benchApp()
{
    return static_cast<ProgramBenchApp&>(*wxTheApp);
}

int runAlone(const Options& options)
{
    WatchedRun run(benchApp(), options);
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
    WatchedRun run(benchApp(), options);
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
    WatchedRun run(benchApp(), options);
    wxTimer keyTimer;
    keyTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        sent.push_back(keyboard.tap(sent.size() % 2 ? XK_Right : XK_Left));
        if (static_cast<int>(sent.size()) < options.keys)
            keyTimer.StartOnce(gap(random));
        else
            run.stopSoon(500);
    });
    run.onSteady([&keyTimer] { keyTimer.StartOnce(500); });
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
    const SampleSummary picture = SampleSummary::of(toPicture);
    printFigures({{"key_to_picture_median", picture.median},
                  {"key_to_picture_max", picture.max},
                  {"keys_seen", static_cast<double>(picture.count)}});
    return writeFigures(json, options) ? 0 : 1;
}

// The render tick's drawing done by hand on the real window's canvas, with
// the render timer stopped: tells the drawing's own cost in that window from
// what the event loop adds around it.
int runByHand(const Options& options)
{
    WatchedRun run(benchApp(), options);
    std::vector<double> finished;
    std::vector<double> returned;
    wxTimer start;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        WatchedWindow& window = run.window();
        window.renderTimer->Stop();
        for (int n = 0; n < 600; ++n) {
            wxMilliSleep(10);
            const auto t0 = Clock::now();
            window.canvas->MakeCurrent();
            scene::beginFrame();
            window.game->draw(n);
            window.canvas->SwapBuffers();
            const auto t1 = Clock::now();
            if (n % 2)
                glFinish();
            (n % 2 ? finished : returned).push_back(msBetween(t0, n % 2 ? Clock::now() : t1));
        }
        window.renderTimer->Start(RENDER_PERIOD_MS);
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
        return Mark{Clock::now(), usageNow(), TickProbe::swaps(), *run.window().frameCount};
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
        {STEADY_AFTER_MS, nullptr, [&] { iconifiedFrom = markNow(); }},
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

    JsonWriter json;
    json.add("mode", "pace: " + options.window);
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
    json.add("iconified_s", iconifiedS);
    json.add("iconified_cpu_share_of_one_core", iconifiedCpu / iconifiedS);
    json.add("iconified_ticks_per_s", iconifiedTicks / iconifiedS);
    json.add("iconified_swaps", iconifiedSwaps);
    json.add("restored_first_tick_swapped", firstRestored && firstRestored->swapped ? 1 : 0);
    json.add("restored_frames_per_s", restoredFps);
    std::printf("iconified %.1f s: %.1f %% of a core, %.1f ticks/s, %.0f swaps; after restore: "
                "first tick %s, %.1f frames/s\n",
                iconifiedS, iconifiedCpu * 100 / iconifiedS, iconifiedTicks / iconifiedS,
                iconifiedSwaps, firstRestored && firstRestored->swapped ? "drew" : "drew nothing",
                restoredFps);
    const Figures shown = run.steadyFigures();
    Figures figures(shown);
    figures.insert(figures.end(),
                   {{"iconified_cpu_percent", iconifiedCpu * 100 / iconifiedS},
                    {"iconified_ticks_per_s", iconifiedTicks / iconifiedS},
                    {"iconified_swaps", iconifiedSwaps},
                    {"restored_first_tick_swapped", firstRestored && firstRestored->swapped},
                    {"restored_frames_per_s", restoredFps}});
    printFigures(figures);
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
int startupOnce(const Options& options, const StartClock& start)
{
    WatchedRun run(benchApp(), options);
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

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs this program afresh with the given arguments and environment and
// answers what it printed. BENCH_LAUNCH_MS tells the child when it was
// launched.
std::string runChild(const char* self, const std::vector<std::string>& arguments,
                     const Environment& environment = {})
{
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return {};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", realtimeMs());
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        setenv("BENCH_LAUNCH_MS", stamp, 1);
        execv(self, argv.data());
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
    return text;
}

const char* const STARTUP_FIGURES[] = {"launch_to_box",     "process_start_to_box",
                                       "main_to_box",       "ok_to_show_returned",
                                       "ok_to_first_frame", "ok_to_first_frame_on_screen"};

// One start-up of the given window in a fresh process: its six figures.
bool startupInChild(const char* self, const std::string& window, std::vector<double>& figures)
{
    const std::string text = runChild(self, {"startup-once", "--window", window});
    const size_t line = text.find("startup-once ");
    double v[std::size(STARTUP_FIGURES)];
    if (line == std::string::npos ||
        std::sscanf(text.c_str() + line, "startup-once %lf %lf %lf %lf %lf %lf", &v[0], &v[1],
                    &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    figures.assign(std::begin(v), std::end(v));
    return true;
}

// Starts this program afresh for each run and gathers the lines it prints.
int startup(const Options& options, const char* self)
{
    std::vector<std::vector<double>> figures(std::size(STARTUP_FIGURES));
    for (int n = 0; n < options.runs; ++n) {
        std::vector<double> run;
        if (!startupInChild(self, options.window, run)) {
            std::fprintf(stderr, "program_bench: start-up run %d gave no figures\n", n + 1);
            return 1;
        }
        for (size_t f = 0; f < std::size(STARTUP_FIGURES); ++f)
            figures[f].push_back(run[f]);
    }
    JsonWriter json;
    json.add("runs", options.runs);
    for (size_t f = 0; f < std::size(STARTUP_FIGURES); ++f) {
        json.add(STARTUP_FIGURES[f], SampleSummary::of(figures[f]));
        printSummary(STARTUP_FIGURES[f], SampleSummary::of(figures[f]));
    }
    return writeFigures(json, options) ? 0 : 1;
}

// The figures of several runs of one window in one case, by name.
class Series {
public:
    void add(const Figures& figures)
    {
        for (const auto& [name, value] : figures)
            values[name].push_back(value);
    }

    double median(const std::string& name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : SampleSummary::of(found->second).median;
    }

    double max(const std::string& name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : SampleSummary::of(found->second).max;
    }

    size_t runs(const std::string& name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : found->second.size();
    }

private:
    std::map<std::string, std::vector<double>> values;
};

const char* const WINDOWS[] = {"program", "bare"};

struct Case {
    std::string name;
    std::string size;  // empty: the program's own size
    std::string threads;
};

// Runs one mode of one window in a fresh process, with the case's size and
// number of renderer threads.
Figures figuresInChild(const char* self, const std::string& mode, const std::string& window,
                       const Case& c, const std::vector<std::string>& more)
{
    std::vector<std::string> arguments{mode, "--window", window};
    if (!c.size.empty())
        arguments.insert(arguments.end(), {"--size", c.size});
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Figures figures =
        parseFigures(runChild(self, arguments, {{"LP_NUM_THREADS", c.threads}}));
    if (figures.empty())
        std::fprintf(stderr, "program_bench: %s of the %s window (%s) gave no figures\n",
                     mode.c_str(), window.c_str(), c.name.c_str());
    return figures;
}

struct Row {
    std::string label;
    double program;
    double bare;
};

void printRows(const std::vector<Row>& rows)
{
    std::printf("%-58s %9s %9s %8s\n", "", "program", "bare", "ratio");
    for (const Row& row : rows)
        std::printf("%-58s %9.2f %9.2f %8.3f\n", row.label.c_str(), row.program, row.bare,
                    row.bare != 0 ? row.program / row.bare : 0);
}

void addRows(JsonWriter& json, const std::string& key, const std::vector<Row>& rows)
{
    json.beginObject(key);
    for (const Row& row : rows) {
        json.beginObject(row.label);
        json.add("program", row.program);
        json.add("bare", row.bare);
        json.add("ratio", row.bare != 0 ? row.program / row.bare : 0);
        json.endObject();
    }
    json.endObject();
}

// The program's window beside the bare loop, in one run: each figure is
// taken from both in turn, in fresh processes, so that the load of the
// machine falls on both alike.
int compare(const Options& options, const char* self)
{
    const std::vector<Case> paceCases = {
        {"1254x710, LP_NUM_THREADS=1", "", "1"},
        {"1254x710, LP_NUM_THREADS=2", "", "2"},
        {"2500x1400, LP_NUM_THREADS=1", "2500x1400", "1"},
        {"2500x1400, LP_NUM_THREADS=2", "2500x1400", "2"},
    };
    const std::vector<Case> keyCases = {
        {"1254x710, LP_NUM_THREADS=2", "", "2"},
        {"2500x1400, LP_NUM_THREADS=2", "2500x1400", "2"},
    };
    char seconds[32];
    char iconified[32];
    char keys[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.seconds);
    std::snprintf(iconified, sizeof iconified, "%g", options.iconifiedSeconds);
    std::snprintf(keys, sizeof keys, "%d", options.keys);
    std::map<std::string, std::map<std::string, Series>> pace;
    std::map<std::string, std::map<std::string, Series>> keyPictures;
    // Within a round the two windows of a case run one right after the
    // other, the first one taking turns from round to round.
    const auto inTurn = [](int round, size_t w) {
        return std::string(WINDOWS[(w + static_cast<size_t>(round)) % std::size(WINDOWS)]);
    };
    std::map<std::string, std::vector<double>> pairedRatios;
    for (int round = 0; round < options.rounds; ++round) {
        for (const Case& c : paceCases) {
            std::map<std::string, double> framesPerS;
            for (size_t w = 0; w < std::size(WINDOWS); ++w) {
                const std::string window = inTurn(round, w);
                const Figures figures =
                    figuresInChild(self, "pace", window, c,
                                   {"--seconds", seconds, "--iconified-seconds", iconified});
                pace[c.name][window].add(figures);
                Series run;
                run.add(figures);
                framesPerS[window] = run.median("frames_per_s");
                std::printf("round %d, %s, %s window: %.1f frames/s\n", round + 1, c.name.c_str(),
                            window.c_str(), framesPerS[window]);
                std::fflush(stdout);
            }
            if (framesPerS["bare"] > 0)
                pairedRatios[c.name].push_back(framesPerS["program"] / framesPerS["bare"]);
        }
        for (const Case& c : keyCases) {
            for (size_t w = 0; w < std::size(WINDOWS); ++w)
                keyPictures[c.name][inTurn(round, w)].add(
                    figuresInChild(self, "keys", inTurn(round, w), c, {"--keys", keys}));
        }
    }
    std::map<std::string, std::vector<std::vector<double>>> startups;
    for (int n = 0; n < options.runs; ++n) {
        for (size_t w = 0; w < std::size(WINDOWS); ++w) {
            const std::string window = inTurn(n, w);
            std::vector<double> figures;
            if (startupInChild(self, window, figures))
                startups[window].push_back(figures);
        }
    }

    std::vector<Row> paceRows;
    for (const Case& c : paceCases) {
        const Series& program = pace[c.name]["program"];
        const Series& bare = pace[c.name]["bare"];
        paceRows.push_back(
            {"frames/s, " + c.name, program.median("frames_per_s"), bare.median("frames_per_s")});
        paceRows.push_back(
            {"  render ticks/s", program.median("ticks_per_s"), bare.median("ticks_per_s")});
        paceRows.push_back({"  render tick, ms (median)", program.median("tick_median_ms"),
                            bare.median("tick_median_ms")});
        paceRows.push_back({"  from a tick's end to the next one's start, ms (median)",
                            program.median("gap_median_ms"), bare.median("gap_median_ms")});
        paceRows.push_back(
            {"  CPU, % of a core", program.median("cpu_percent"), bare.median("cpu_percent")});
        paceRows.push_back({"  canvas pixels (millions)",
                            program.median("canvas_width") * program.median("canvas_height") / 1e6,
                            bare.median("canvas_width") * bare.median("canvas_height") / 1e6});
        paceRows.push_back({"  iconified: CPU, % of a core",
                            program.median("iconified_cpu_percent"),
                            bare.median("iconified_cpu_percent")});
        paceRows.push_back({"  iconified: render ticks/s", program.median("iconified_ticks_per_s"),
                            bare.median("iconified_ticks_per_s")});
        paceRows.push_back({"  iconified: swaps (most in a run)", program.max("iconified_swaps"),
                            bare.max("iconified_swaps")});
        paceRows.push_back({"  restored: first tick drew (runs of " +
                                std::to_string(program.runs("restored_first_tick_swapped")) + ")",
                            program.median("restored_first_tick_swapped"),
                            bare.median("restored_first_tick_swapped")});
        paceRows.push_back({"  restored: frames/s", program.median("restored_frames_per_s"),
                            bare.median("restored_frames_per_s")});
    }
    std::vector<Row> keyRows;
    for (const Case& c : keyCases) {
        const Series& program = keyPictures[c.name]["program"];
        const Series& bare = keyPictures[c.name]["bare"];
        keyRows.push_back({"key to picture median, ms, " + c.name,
                           program.median("key_to_picture_median"),
                           bare.median("key_to_picture_median")});
        keyRows.push_back({"key to picture max, ms, " + c.name, program.max("key_to_picture_max"),
                           bare.max("key_to_picture_max")});
    }
    const auto startupMedian = [&startups](const std::string& window, size_t figure,
                                           size_t plus = SIZE_MAX) {
        std::vector<double> values;
        for (const auto& run : startups[window])
            values.push_back(run[figure] + (plus == SIZE_MAX ? 0 : run[plus]));
        return SampleSummary::of(values).median;
    };
    const std::vector<Row> startupRows = {
        {"exec to \"OpenGl Info\", ms (median of " + std::to_string(options.runs) + ")",
         startupMedian("program", 0), startupMedian("bare", 0)},
        {"exec to the first frame on the screen, ms", startupMedian("program", 0, 5),
         startupMedian("bare", 0, 5)},
        {"  of which OK to the first frame on the screen", startupMedian("program", 5),
         startupMedian("bare", 5)},
    };

    std::printf("\nthe program's window beside the bare loop (medians of %d rounds taken in "
                "turns, %g s shown and %g s iconified each)\n",
                options.rounds, options.seconds, options.iconifiedSeconds);
    printRows(paceRows);
    std::printf("frames/s of the program over the bare loop run next to it, round by round:\n");
    for (const Case& c : paceCases) {
        std::printf("  %-40s", c.name.c_str());
        for (const double ratio : pairedRatios[c.name])
            std::printf(" %6.3f", ratio);
        std::printf("   median %.3f\n", SampleSummary::of(pairedRatios[c.name]).median);
    }
    printRows(keyRows);
    printRows(startupRows);
    JsonWriter json;
    json.add("rounds", options.rounds);
    json.add("seconds_shown", options.seconds);
    json.add("seconds_iconified", options.iconifiedSeconds);
    addRows(json, "pace", paceRows);
    json.beginObject("frames_per_s_paired_ratio_median");
    for (const Case& c : paceCases)
        json.add(c.name, SampleSummary::of(pairedRatios[c.name]).median);
    json.endObject();
    addRows(json, "keys", keyRows);
    addRows(json, "startup", startupRows);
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
    if (options.mode == "pace")
        return runPace(options);
    if (options.mode == "startup-once")
        return startupOnce(options, start);
    std::fprintf(stderr, "usage: program_bench run|play|keys|by-hand|startup|pace|compare "
                         "[--out FILE] [--window program|bare] [--size WxH] [--seconds S] "
                         "[--iconified-seconds S] [--keys N] [--runs N] [--rounds N]\n");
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
    if (options.mode == "compare")
        return compare(options, "/proc/self/exe");

    return runWithToolkit(argc, argv, "program_bench",
                          [&options, &start] { return runMode(options, start); });
}
