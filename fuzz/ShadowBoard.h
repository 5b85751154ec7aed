#pragma once

#include "game/Game.h"

#include <array>
#include <cstdint>

// A board of its own, kept beside a Game to say what the rules ought to
// give: the same room test, lock and row removal, written apart from the
// model so that a fault in one does not hide itself in the other.
class ShadowBoard {
public:
    explicit ShadowBoard(const Game& game);

    bool hasRoom(const int16_t grid[PIECE_CELLS], int x, int y) const;
    void lock(const int16_t grid[PIECE_CELLS], int x, int y);
    // Takes out every full row, bottom first, and answers how many went.
    int removeFullRows();
    void clear();
    int fullestRow() const;

    bool sameAs(const Game& game) const;

private:
    int16_t at(int x, int y) const;
    bool rowFull(int y) const;
    void removeRow(int y);

    // Row-major on purpose, unlike the model, so that a mix-up of the two
    // layouts shows as a difference.
    std::array<std::array<int16_t, BOARD_WIDTH>, BOARD_HEIGHT> rows;
};
