#include "bench/TickProbe.h"

#include "game/Game.h"

#include <GL/glx.h>
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> swapCount{0};
std::atomic<int64_t> lastSwapNs{0};

using SwapFn = void (*)(Display*, GLXDrawable);

}  // namespace

// Every swap of the process passes here on its way to the real one, which
// is how the benchmark tells a drawn frame from a tick that drew nothing.
extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static const auto real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    const auto start = std::chrono::steady_clock::now();
    real(display, drawable);
    const auto took = std::chrono::steady_clock::now() - start;
    lastSwapNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(),
                     std::memory_order_relaxed);
    swapCount.fetch_add(1, std::memory_order_relaxed);
}

TickProbe::TickProbe(size_t capacity)
    : game(nullptr),
      canvasWidget(nullptr),
      swapsAtStart(0),
      pieceXAtKey(0),
      pieceAtKey{}
{
    // Touched once here, so that the records' pages do not show as the
    // program's memory growing while it runs.
    tickRecords.resize(capacity);
    tickRecords.clear();
    keyRecords.resize(capacity);
    keyRecords.clear();
}

void TickProbe::watch(const Game* watched, const void* widget)
{
    game = watched;
    canvasWidget = widget;
}

uint64_t TickProbe::swaps()
{
    return swapCount.load(std::memory_order_relaxed);
}

void TickProbe::tickStarts()
{
    swapsAtStart = swaps();
    allocationsAtStart = allocations::byThisThread();
    if (tickRecords.size() < tickRecords.capacity())
        tickRecords.push_back({Clock::now(), {}, false, 0, false, {}});
}

void TickProbe::tickEnds()
{
    const auto now = Clock::now();
    const AllocationCount made = allocations::byThisThread() - allocationsAtStart;
    if (tickRecords.empty())
        return;
    Tick& tick = tickRecords.back();
    tick.end = now;
    tick.swapped = swaps() != swapsAtStart;
    tick.swapMs = tick.swapped ? static_cast<double>(lastSwapNs.load()) * 1e-6 : 0;
    tick.mapped = canvasWidget &&
                  gtk_widget_get_mapped(static_cast<GtkWidget*>(const_cast<void*>(canvasWidget)));
    tick.allocations = made;
}

void TickProbe::keyStarts()
{
    if (!game)
        return;
    pieceXAtKey = game->pieceX;
    std::copy(game->piece, game->piece + PIECE_CELLS, pieceAtKey);
}

void TickProbe::keyEnds()
{
    if (!game || keyRecords.size() == keyRecords.capacity())
        return;
    const bool turned = !std::equal(game->piece, game->piece + PIECE_CELLS, pieceAtKey);
    keyRecords.push_back({Clock::now(), pieceXAtKey, game->pieceX, turned});
}
