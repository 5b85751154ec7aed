#pragma once

#include "game/Game.h"

#include <array>
#include <cstdint>

// A board of its own, kept beside a Game to say what the rules ought to
// give: the same room test, lock and row removal, written apart from the
// model so that a fault in one does not hide itself in the other.
class ShadowBoard {
public:
    // A piece grid as its occupied cells: offsets from the centre and
    // colours, found once for all the positions a move tries.
    struct Piece {
        explicit Piece(const int16_t grid[PIECE_CELLS]);
        // The same cells a quarter turn counter-clockwise about the centre.
        Piece turned() const;

        int count = 0;
        int dx[PIECE_CELLS] = {};
        int dy[PIECE_CELLS] = {};
        int16_t colour[PIECE_CELLS] = {};
    };

    explicit ShadowBoard(const Game& game);

    bool hasRoom(const Piece& piece, int x, int y) const;
    // Answers the most cells now in one of the rows the piece went into.
    int lock(const Piece& piece, int x, int y);
    // Takes out every full row, bottom first, and answers how many went.
    int removeFullRows();
    void clear();

    bool sameAs(const Game& game) const;

private:
    // Asked after every action: kept here, where the compiler can fold it in.
    static bool inside(int x, int y)
    {
        return x >= 0 && x < BOARD_WIDTH && y >= 0 && y < BOARD_HEIGHT;
    }
    bool rowFull(int y) const;
    int cellsInRow(int y) const;
    void removeRow(int y);

    // Row-major on purpose, unlike the model, so that a mix-up of the two
    // layouts shows as a difference.
    std::array<std::array<int16_t, BOARD_WIDTH>, BOARD_HEIGHT> rows;
};
