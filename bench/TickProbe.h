#pragma once

#include "bench/AllocationCounter.h"

#include "game/Game.h"

#include <chrono>
#include <cstdint>
#include <vector>

// What the benchmark sees of the main window's render ticks and key
// handling, told by the application object as it dispatches the events:
// when each tick starts and ends, whether it swapped buffers, and what it
// allocated. Its records are reserved up front, so that keeping them
// allocates nothing while the program runs.
class TickProbe {
public:
    using Clock = std::chrono::steady_clock;

    struct Tick {
        Clock::time_point start;
        Clock::time_point end;
        bool swapped;                 // the canvas's buffers were swapped in this tick
        bool mapped;                  // the canvas was on the screen when the tick ended
        AllocationCount allocations;  // made by the tick's handler
    };

    struct Key {
        Clock::time_point handled;  // the canvas's key handler returned
        int pieceXBefore;
        int pieceXAfter;
        bool pieceTurned;
    };

    explicit TickProbe(size_t capacity);

    // The game the key handler acts on, so that each key's effect is known.
    void watch(const Game* game, const void* canvasWidget);

    void tickStarts();
    void tickEnds();
    void keyStarts();
    void keyEnds();

    const std::vector<Tick>& ticks() const { return tickRecords; }
    const std::vector<Key>& keys() const { return keyRecords; }

private:
    std::vector<Tick> tickRecords;
    std::vector<Key> keyRecords;
    const Game* game;
    const void* canvasWidget;
    uint64_t swapsAtStart;
    AllocationCount allocationsAtStart;
    int pieceXAtKey;
    int16_t pieceAtKey[PIECE_CELLS];
};
