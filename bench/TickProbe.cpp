#include "bench/TickProbe.h"

#include "game/Game.h"

#include "tests/harness/SwapWatch.h"

#include <gtk/gtk.h>

#include <algorithm>

// Which ticks drew a frame is told by the program's buffer swaps, each of
// which passes through the swap watch on its way to the real one.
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

void TickProbe::tickStarts()
{
    swapsAtStart = swapwatch::count();
    allocationsAtStart = allocations::byThisThread();
    if (tickRecords.size() < tickRecords.capacity())
        tickRecords.push_back({Clock::now(), {}, false, false, {}});
}

void TickProbe::tickEnds()
{
    const auto now = Clock::now();
    const AllocationCount made = allocations::byThisThread() - allocationsAtStart;
    if (tickRecords.empty())
        return;
    Tick& tick = tickRecords.back();
    tick.end = now;
    tick.swapped = swapwatch::count() != swapsAtStart;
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
