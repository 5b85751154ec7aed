// The cost of one frame of the program's drawing path on a real canvas, with
// Google Benchmark: the canvas of the program in a frame of its own, the
// lasting state, viewport and projection set as at start-up, then per frame
// what a render tick does (make the context current, clear, draw the game,
// swap). The frames are drawn back to back, with no timer; a glFinish ends
// each one here, and only here, because the swap may return before the
// renderer is done. Google Benchmark's own options apply, for instance
// --benchmark_filter=Frame/mid_game --benchmark_min_time=20 to draw one
// scene for a profiler.
#include "bench/AllocationCounter.h"
#include "bench/Boards.h"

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
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const wxSize DEFAULT_CANVAS(1121, 676);

class RenderBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

double secondsSince(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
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
    // grants a new size later, and a window that is clipped or not yet
    // granted its size costs much less to draw, so the canvas's window on
    // the server must be seen at that size and viewable.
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

// The tick's drawing as the program does it (without the game when told),
// then glFinish.
void drawFrame(CanvasOpenGL& canvas, const Game& game, int frameCount, bool withGame = true)
{
    canvas.MakeCurrent();
    scene::beginFrame();
    if (withGame)
        game.draw(frameCount);
    canvas.SwapBuffers();
    glFinish();
}

// The same tick cut into its parts, each finished before the next starts:
// how long each took, in seconds.
enum Part { MAKE_CURRENT, CLEAR, DRAW_CALLS, DRAW_FINISH, SWAP, PARTS };
const char* const PART_NAMES[PARTS] = {"make_current", "clear", "draw_calls", "draw_finish",
                                       "swap"};

std::array<double, PARTS> cutFrame(CanvasOpenGL& canvas, const Game& game, int frameCount)
{
    std::array<double, PARTS> took{};
    auto start = Clock::now();
    const auto lap = [&took, &start](Part part) {
        took[part] = secondsSince(start);
        start = Clock::now();
    };
    canvas.MakeCurrent();
    lap(MAKE_CURRENT);
    scene::beginFrame();
    glFinish();
    lap(CLEAR);
    game.draw(frameCount);
    lap(DRAW_CALLS);
    glFinish();
    lap(DRAW_FINISH);
    canvas.SwapBuffers();
    glFinish();
    lap(SWAP);
    return took;
}

// What every benchmark here does around its frames: the canvas at its
// size, a few frames to warm up, and the allocations of the timed frames
// counted per frame.
template <typename EachFrame>
void frames(benchmark::State& state, CanvasWindow& window, const wxSize& size, const Game& game,
            EachFrame eachFrame)
{
    constexpr int WARM_UP_FRAMES = 30;
    if (!window.prepare(size, game)) {
        state.SkipWithError("the canvas did not get its size");
        return;
    }
    int frameCount = 0;
    for (; frameCount < WARM_UP_FRAMES; ++frameCount)
        drawFrame(window.view(), game, frameCount);
    const AllocationCount mainBefore = allocations::byThisThread();
    const AllocationCount allBefore = allocations::byAllThreads();
    for (auto _ : state)
        eachFrame(state, ++frameCount);
    const AllocationCount main = allocations::byThisThread() - mainBefore;
    const AllocationCount all = allocations::byAllThreads() - allBefore;
    const auto perFrame = [](uint64_t count) {
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["operator_new"] = perFrame(main.operatorNew);
    state.counters["malloc"] = perFrame(main.malloc);
    state.counters["malloc_all_threads"] = perFrame(all.malloc);
}

struct Scene {
    const char* name;
    void (*fill)(Game&);
};

void emptyBoard(Game& game)
{
    game.clearBoard();
}

const Scene SCENES[] = {
    {"empty", emptyBoard}, {"mid_game", boards::fillMidGame}, {"full", boards::fillFull}};

Game gameWith(void (*fill)(Game&))
{
    Game game;
    fill(game);
    return game;
}

benchmark::internal::Benchmark* timedBy(benchmark::internal::Benchmark* b, bool manual)
{
    b->Unit(benchmark::kMillisecond);
    return manual ? b->UseManualTime() : b->UseRealTime();
}

void registerScenes(CanvasWindow& window)
{
    for (const Scene& s : SCENES) {
        const std::string name = s.name;
        const Game game = gameWith(s.fill);
        timedBy(benchmark::RegisterBenchmark(("Frame/" + name).c_str(),
                                             [&window, game](benchmark::State& state) {
                                                 frames(state, window, DEFAULT_CANVAS, game,
                                                        [&](benchmark::State&, int n) {
                                                            drawFrame(window.view(), game, n);
                                                        });
                                             }),
                false);
        // The tick's own work around draw, whole: the same tick leaving the
        // game out.
        timedBy(benchmark::RegisterBenchmark(
                    ("FrameWithoutDraw/" + name).c_str(),
                    [&window, game](benchmark::State& state) {
                        frames(state, window, DEFAULT_CANVAS, game, [&](benchmark::State&, int n) {
                            drawFrame(window.view(), game, n, false);
                        });
                    }),
                false);
        // The tick cut into its parts: the whole cut tick is timed, and each
        // part's mean goes in a counter of its own, in milliseconds.
        timedBy(benchmark::RegisterBenchmark(
                    ("Parts/" + name).c_str(),
                    [&window, game](benchmark::State& state) {
                        std::array<double, PARTS> sums{};
                        frames(state, window, DEFAULT_CANVAS, game, [&](benchmark::State&, int n) {
                            const std::array<double, PARTS> took = cutFrame(window.view(), game, n);
                            for (int part = 0; part < PARTS; ++part)
                                sums[part] += took[part] * 1000;
                        });
                        for (int part = 0; part < PARTS; ++part)
                            state.counters[PART_NAMES[part]] =
                                benchmark::Counter(sums[part], benchmark::Counter::kAvgIterations);
                    }),
                false);
        // At the render timer's 10 ms period instead of back to back, so that
        // the renderer's threads idle between frames as in the program;
        // without the finish, the time is what the tick itself takes to return.
        for (const bool finish : {true, false})
            timedBy(benchmark::RegisterBenchmark(
                        ("Paced10ms/" + name + (finish ? "/finished" : "/returned")).c_str(),
                        [&window, game, finish](benchmark::State& state) {
                            auto due = Clock::now();
                            frames(state, window, DEFAULT_CANVAS, game,
                                   [&](benchmark::State& st, int n) {
                                       due += std::chrono::milliseconds(10);
                                       std::this_thread::sleep_until(due);
                                       const auto start = Clock::now();
                                       window.view().MakeCurrent();
                                       scene::beginFrame();
                                       game.draw(n);
                                       window.view().SwapBuffers();
                                       if (finish)
                                           glFinish();
                                       st.SetIterationTime(secondsSince(start));
                                   });
                        }),
                    true);
    }
}

void registerFrameAt(CanvasWindow& window, const std::string& name, const wxSize& size,
                     const Game& game)
{
    timedBy(benchmark::RegisterBenchmark(name.c_str(),
                                         [&window, size, game](benchmark::State& state) {
                                             frames(state, window, size, game,
                                                    [&](benchmark::State&, int n) {
                                                        drawFrame(window.view(), game, n);
                                                    });
                                         }),
            false);
}

// The frame's cost by the canvas's pixels (mid-game board) and by the blocks
// on the board (filled from the bottom, the piece off the board, so that
// the count is exactly what is drawn as cubes).
void registerSweeps(CanvasWindow& window)
{
    const Game midGame = gameWith(boards::fillMidGame);
    for (const wxSize& size : {wxSize(560, 338), DEFAULT_CANVAS, wxSize(2242, 1352)})
        registerFrameAt(window,
                        "FrameAtSize/" + std::to_string(size.GetWidth()) + "x" +
                            std::to_string(size.GetHeight()),
                        size, midGame);
    for (const int blocks : {0, 100, 300, 525}) {
        Game game;
        boards::fillFromBottom(game, blocks);
        boards::hidePiece(game);
        registerFrameAt(window, "FrameWithBlocks/" + std::to_string(blocks), DEFAULT_CANVAS, game);
    }
}

int run(int& argc, char** argv)
{
    if (!CanvasOpenGL::DisplayOffersOpenGL()) {
        std::fprintf(stderr, "render_bench: the display offers no OpenGL\n");
        return 1;
    }
    CanvasWindow window;
    if (!window.prepare(DEFAULT_CANVAS, Game())) {
        std::fprintf(stderr, "render_bench: the canvas did not get its size\n");
        return 1;
    }
    benchmark::AddCustomContext("gl_renderer",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::AddCustomContext("gl_version",
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    benchmark::AddCustomContext("gl_depth_bits", std::to_string(depthBits));
    registerScenes(window);
    registerSweeps(window);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(RenderBenchApp);

int main(int argc, char** argv)
{
    return runWithToolkit(argc, argv, "render_bench", [&argc, argv] {
        MessageBoxLog answerer;
        const int result = run(argc, argv);
        runEventLoopFor(std::chrono::milliseconds(50));
        return result;
    });
}
