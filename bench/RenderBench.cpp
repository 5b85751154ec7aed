// The cost of one frame of the program's drawing path on a real canvas: the
// canvas of the program, the lasting state, viewport and projection set as
// at start-up, then per frame what a render tick does (make the context
// current, clear, draw the game, swap). The frames are drawn back to back,
// with no timer; a glFinish ends each one here, and only here, because the
// swap may return before the renderer is done.
#include "bench/AllocationCounter.h"
#include "bench/Boards.h"
#include "bench/Figures.h"
#include "bench/SampleSummary.h"

#include "app/CanvasOpenGL.h"
#include "game/Game.h"
#include "tests/harness/EventLoop.h"
#include "tests/harness/MessageBoxLog.h"
#include "tests/harness/Toolkit.h"
#include "view/Scene.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 30;
const wxSize DEFAULT_CANVAS(1121, 676);

class RenderBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A frame holding nothing but the program's canvas, at a client size given.
class CanvasWindow {
public:
    CanvasWindow()
        : frame(
              new wxFrame(nullptr, wxID_ANY, "Blokka render bench", wxPoint(0, 0), wxDefaultSize)),
          canvas(new CanvasOpenGL(frame, wxID_ANY, wxDefaultPosition, DEFAULT_CANVAS))
    {
        frame->Show();
    }

    ~CanvasWindow() { frame->Destroy(); }

    // Sizes the canvas and sets the state, viewport and projection as the
    // program's start-up does. False when the canvas did not get the size.
    bool prepare(const wxSize& size, const Game& game)
    {
        // Until the window manager has told the toolkit how large its
        // decorations are, a client size is taken for the outer size; the
        // request is made again until it holds.
        for (int wait = 0; wait < 150 && !ready(size); ++wait) {
            if (wait % 10 == 0 && frame->GetClientSize() != size)
                frame->SetClientSize(size);
            runEventLoopFor(std::chrono::milliseconds(20));
        }
        if (!ready(size))
            return false;
        canvas->SetUpView(game);
        return true;
    }

    CanvasOpenGL& view() { return *canvas; }

private:
    // The toolkit's idea of the sizes is not enough: the window manager
    // grants a new size later, so the canvas's window on the server must be
    // seen at that size and viewable.
    bool ready(const wxSize& size)
    {
        XWindowAttributes onServer{};
        const Window window = canvas->GetXWindow();
        return frame->GetClientSize() == size && canvas->GetClientSize() == size && window &&
               XGetWindowAttributes(wxGetX11Display(), window, &onServer) &&
               onServer.map_state == IsViewable && onServer.width == size.GetWidth() &&
               onServer.height == size.GetHeight() && canvas->MakeCurrent();
    }

    wxFrame* frame;
    CanvasOpenGL* canvas;
};

struct FrameTimes {
    std::vector<double> frame;  // the whole tick, finished
    AllocationCount allocationsMainThread;
    AllocationCount allocationsAllThreads;
};

// The tick's drawing as the program does it, then glFinish.
FrameTimes backToBack(CanvasOpenGL& canvas, const Game& game, int frames, bool withDraw = true)
{
    FrameTimes times;
    times.frame.reserve(static_cast<size_t>(frames));
    int frameCount = 0;
    const auto drawFrame = [&] {
        canvas.MakeCurrent();
        ++frameCount;
        scene::beginFrame();
        if (withDraw)
            game.draw(frameCount);
        canvas.SwapBuffers();
        glFinish();
    };
    for (int n = 0; n < WARM_UP_FRAMES; ++n)
        drawFrame();
    const AllocationCount mainBefore = allocations::byThisThread();
    const AllocationCount allBefore = allocations::byAllThreads();
    for (int n = 0; n < frames; ++n) {
        const auto start = Clock::now();
        drawFrame();
        times.frame.push_back(millisecondsBetween(start, Clock::now()));
    }
    times.allocationsMainThread = allocations::byThisThread() - mainBefore;
    times.allocationsAllThreads = allocations::byAllThreads() - allBefore;
    return times;
}

// Frames at the render timer's 10 ms period instead of back to back, so that
// the renderer's threads idle between frames as they do in the program.
// Without the finish, the time is what the tick itself takes to return.
std::vector<double> paced(CanvasOpenGL& canvas, const Game& game, int frames, bool finish)
{
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    auto due = Clock::now();
    for (int n = -WARM_UP_FRAMES; n < frames; ++n) {
        due += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(due);
        const auto start = Clock::now();
        canvas.MakeCurrent();
        scene::beginFrame();
        game.draw(n);
        canvas.SwapBuffers();
        if (finish)
            glFinish();
        if (n >= 0)
            times.push_back(millisecondsBetween(start, Clock::now()));
    }
    return times;
}

// The same tick cut into its parts, each finished before the next starts.
struct PhaseTimes {
    std::vector<double> makeCurrent, clear, drawCalls, drawFinish, swap, total;
};

PhaseTimes phases(CanvasOpenGL& canvas, const Game& game, int frames)
{
    PhaseTimes times;
    for (int n = -WARM_UP_FRAMES; n < frames; ++n) {
        const auto t0 = Clock::now();
        canvas.MakeCurrent();
        const auto t1 = Clock::now();
        scene::beginFrame();
        glFinish();
        const auto t2 = Clock::now();
        game.draw(n);
        const auto t3 = Clock::now();
        glFinish();
        const auto t4 = Clock::now();
        canvas.SwapBuffers();
        glFinish();
        const auto t5 = Clock::now();
        if (n < 0)
            continue;
        times.makeCurrent.push_back(millisecondsBetween(t0, t1));
        times.clear.push_back(millisecondsBetween(t1, t2));
        times.drawCalls.push_back(millisecondsBetween(t2, t3));
        times.drawFinish.push_back(millisecondsBetween(t3, t4));
        times.swap.push_back(millisecondsBetween(t4, t5));
        times.total.push_back(millisecondsBetween(t0, t5));
    }
    return times;
}

int shownBlocks(const Game& game)
{
    int blocks = 0;
    for (int x = 0; x < BOARD_WIDTH; ++x)
        for (int y = 0; y < BOARD_HEIGHT; ++y)
            blocks += game.viewCellAt(x, y) != 0;
    return blocks;
}

std::string sizeName(const wxSize& size)
{
    return std::to_string(size.GetWidth()) + "x" + std::to_string(size.GetHeight());
}

void printSummary(const std::string& label, const SampleSummary& s)
{
    std::printf("%-44s median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", label.c_str(), s.median,
                s.p99, s.max);
}

struct Options {
    std::string out = "render.json";
    int frames = 400;
    std::string profileScene;  // draws only this scene, for a profiler
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int n = 1; n + 1 < argc; n += 2) {
        if (!std::strcmp(argv[n], "--out"))
            options.out = argv[n + 1];
        else if (!std::strcmp(argv[n], "--frames"))
            options.frames = std::atoi(argv[n + 1]);
        else if (!std::strcmp(argv[n], "--profile"))
            options.profileScene = argv[n + 1];
    }
    return options;
}

struct Board {
    std::string name;
    std::function<void(Game&)> fill;
};

Game gameWith(const Board& board)
{
    Game game;
    board.fill(game);
    return game;
}

class RenderBench {
public:
    RenderBench(CanvasWindow& canvasWindow, int framesPerFigure)
        : window(canvasWindow),
          frames(framesPerFigure)
    {
    }

    void scenes(const std::vector<Board>& boardsToDraw)
    {
        Figures& scenes = json["scenes_1121x676"];
        for (const Board& board : boardsToDraw) {
            const Game game = gameWith(board);
            if (!window.prepare(DEFAULT_CANVAS, game))
                return fail("the canvas did not get its size");
            Figures& scene = scenes[board.name];
            scene["blocks_shown"] = shownBlocks(game);
            frame(board.name, game, scene);
            tickShare(board.name, game, scene);
            atTimerPace(board.name, game, scene);
        }
    }

    // Each size in turn for a share of the frames, round after round, so
    // that a change in the machine's load falls on all of them alike.
    void sizes(const Board& board, const std::vector<wxSize>& canvasSizes)
    {
        std::vector<Sweep> sweep;
        for (const wxSize& size : canvasSizes)
            sweep.push_back({sizeName(size), size, gameWith(board), {}, {}});
        if (!runRounds(sweep))
            return fail("the canvas did not get its size");
        record("sizes_" + board.name, "size ", sweep);
    }

    // The blocks fill the board from the bottom; the piece is off the board,
    // so that the count is exactly what is drawn as cubes.
    void blocks(const std::vector<int>& counts)
    {
        std::vector<Sweep> sweep;
        for (const int count : counts) {
            Game game;
            boards::fillFromBottom(game, count);
            boards::hidePiece(game);
            sweep.push_back({std::to_string(count), DEFAULT_CANVAS, game, {}, {}});
        }
        if (!runRounds(sweep))
            return fail("the canvas did not get its size");
        record("blocks_1121x676", "blocks ", sweep);
    }

    void describe()
    {
        const auto text = [](GLenum name) {
            const auto* s = reinterpret_cast<const char*>(glGetString(name));
            return std::string(s ? s : "");
        };
        json["gl_renderer"] = text(GL_RENDERER);
        json["gl_version"] = text(GL_VERSION);
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        json["gl_depth_bits"] = depthBits;
        json["frames_per_figure"] = frames;
        json["finish"] = "glFinish after SwapBuffers in every measured frame";
    }

    bool failed() const { return !error.empty(); }
    const Figures& figures() const { return json; }

private:
    static constexpr int ROUNDS = 4;

    struct Sweep {
        std::string name;
        wxSize size;
        Game game;
        std::vector<double> times;
        AllocationCount allocations;
    };

    bool runRounds(std::vector<Sweep>& sweep)
    {
        for (int round = 0; round < ROUNDS; ++round) {
            for (Sweep& point : sweep) {
                if (!window.prepare(point.size, point.game))
                    return false;
                const FrameTimes t = backToBack(window.view(), point.game, frames / ROUNDS);
                point.times.insert(point.times.end(), t.frame.begin(), t.frame.end());
                point.allocations = {point.allocations.operatorNew +
                                         t.allocationsMainThread.operatorNew,
                                     point.allocations.malloc + t.allocationsMainThread.malloc};
            }
        }
        return true;
    }

    void record(const std::string& group, const std::string& label, const std::vector<Sweep>& sweep)
    {
        Figures& figures = json[group];
        for (const Sweep& point : sweep) {
            const SampleSummary s = SampleSummary::of(point.times);
            const double perFrame = static_cast<double>(point.allocations.malloc) /
                                    static_cast<double>(point.times.size());
            printSummary(label + point.name, s);
            figures[point.name] = {{"frame", s}, {"malloc_per_frame_main_thread", perFrame}};
        }
    }

    void frame(const std::string& name, const Game& game, Figures& scene)
    {
        const FrameTimes times = backToBack(window.view(), game, frames);
        const SampleSummary s = SampleSummary::of(times.frame);
        printSummary(name + " frame", s);
        scene["frame"] = s;
        const double perFrame = 1.0 / frames;
        scene["operator_new_per_frame_main_thread"] =
            static_cast<double>(times.allocationsMainThread.operatorNew) * perFrame;
        scene["malloc_per_frame_main_thread"] =
            static_cast<double>(times.allocationsMainThread.malloc) * perFrame;
        scene["malloc_per_frame_all_threads"] =
            static_cast<double>(times.allocationsAllThreads.malloc) * perFrame;
        std::printf("%-44s operator new %.2f, malloc %.2f (all threads %.2f) per frame\n",
                    (name + " allocations").c_str(),
                    static_cast<double>(times.allocationsMainThread.operatorNew) * perFrame,
                    static_cast<double>(times.allocationsMainThread.malloc) * perFrame,
                    static_cast<double>(times.allocationsAllThreads.malloc) * perFrame);
    }

    void atTimerPace(const std::string& name, const Game& game, Figures& scene)
    {
        const SampleSummary finished = SampleSummary::of(paced(window.view(), game, frames, true));
        const SampleSummary returned = SampleSummary::of(paced(window.view(), game, frames, false));
        scene["paced_10ms_frame"] = finished;
        scene["paced_10ms_tick_returns"] = returned;
        printSummary(name + " at 10 ms pace, finished", finished);
        printSummary(name + " at 10 ms pace, no finish", returned);
    }

    // The tick's work other than draw, measured two ways: the frame cut into
    // finished parts, and a whole tick that leaves draw out.
    void tickShare(const std::string& name, const Game& game, Figures& scene)
    {
        const PhaseTimes p = phases(window.view(), game, frames);
        const double make = SampleSummary::of(p.makeCurrent).median;
        const double clear = SampleSummary::of(p.clear).median;
        const double calls = SampleSummary::of(p.drawCalls).median;
        const double finish = SampleSummary::of(p.drawFinish).median;
        const double swap = SampleSummary::of(p.swap).median;
        const double around = make + clear + swap;
        scene["phases_median_ms"] = {
            {"make_current", make}, {"clear", clear},
            {"draw_calls", calls},  {"draw_finish", finish},
            {"swap", swap},         {"around_draw_share", around / (around + calls + finish)}};
        const SampleSummary withoutDraw =
            SampleSummary::of(backToBack(window.view(), game, frames, false).frame);
        const SampleSummary whole =
            SampleSummary::of(backToBack(window.view(), game, frames).frame);
        scene["tick_without_draw"] = withoutDraw;
        scene["tick_without_draw_share"] = withoutDraw.median / whole.median;
        std::printf("%-44s make %.3f clear %.3f draw %.3f+%.3f swap %.3f ms: around draw "
                    "%.1f %%; tick without draw %.3f of %.3f ms: %.1f %%\n",
                    (name + " phases").c_str(), make, clear, calls, finish, swap,
                    100 * around / (around + calls + finish), withoutDraw.median, whole.median,
                    100 * withoutDraw.median / whole.median);
    }

    void fail(const std::string& why)
    {
        error = why;
        std::fprintf(stderr, "render_bench: %s\n", why.c_str());
    }

    CanvasWindow& window;
    const int frames;
    Figures json;
    std::string error;
};

const std::vector<Board>& standardBoards()
{
    static const std::vector<Board> all = {
        {"empty", [](Game& g) { g.clearBoard(); }},
        {"mid_game", boards::fillMidGame},
        {"full", boards::fillFull},
    };
    return all;
}

// Draws one scene over and over for a profiler.
int profile(CanvasWindow& window, const std::string& name, int frames)
{
    for (const Board& board : standardBoards()) {
        if (board.name != name)
            continue;
        const Game game = gameWith(board);
        if (!window.prepare(DEFAULT_CANVAS, game))
            return 1;
        printSummary(name, SampleSummary::of(backToBack(window.view(), game, frames).frame));
        return 0;
    }
    std::fprintf(stderr, "render_bench: no scene %s\n", name.c_str());
    return 1;
}

int run(const Options& options)
{
    if (!CanvasOpenGL::DisplayOffersOpenGL()) {
        std::fprintf(stderr, "render_bench: the display offers no OpenGL\n");
        return 1;
    }
    CanvasWindow window;
    if (!options.profileScene.empty())
        return profile(window, options.profileScene, options.frames);

    RenderBench bench(window, options.frames);
    bench.scenes(standardBoards());
    bench.sizes(standardBoards()[1], {wxSize(560, 338), DEFAULT_CANVAS, wxSize(2242, 1352)});
    bench.blocks({0, 100, 300, 525});
    bench.describe();
    if (bench.failed())
        return 1;
    return writeFigures(bench.figures(), options.out, "render_bench") ? 0 : 1;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(RenderBenchApp);

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    return runWithToolkit(argc, argv, "render_bench", [&options] {
        MessageBoxLog answerer;
        const int result = run(options);
        runEventLoopFor(std::chrono::milliseconds(50));
        return result;
    });
}
