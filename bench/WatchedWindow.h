#pragma once

#include "bench/Options.h"

#include <cstdint>

class CanvasOpenGL;
class Game;
class wxFrame;
class wxTimer;

// Both windows run their render clock at this period.
constexpr int RENDER_PERIOD_MS = 10;

// What the benchmark reads of the window it watches. The program's main
// window and the bare loop name these parts alike.
struct WatchedWindow {
    wxFrame* frame = nullptr;
    CanvasOpenGL* canvas = nullptr;
    Game* game = nullptr;
    const int32_t* frameCount = nullptr;
    wxTimer* renderTimer = nullptr;
};

// The window the options name, shown, and then given the outer size they ask
// for (the program's own by default: the bare loop, realized before it is
// shown, gets its decorations added around the size it was made with).
WatchedWindow openWindow(const Options& options);

// The toolkit reports a size before the window manager has granted it, and
// a window not yet at its size costs less to draw: the view counts as ready
// once its window on the server is viewable at the size the layout gave it.
bool readyOnScreen(const WatchedWindow& window, const wxSize& asked);
