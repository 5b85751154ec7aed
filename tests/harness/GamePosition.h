#pragma once

#include "game/Game.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Puts the game into a known position, without the randomness of the deal.
// Shapes are indexes into pieceShapes.
namespace gameposition {

enum Shape { BAR = 0, S_SKEW = 1, Z_SKEW = 2, T = 3, MIRRORED_L = 4, L = 5, SQUARE = 6 };

inline void placePiece(Game& game, int shape, int x, int y)
{
    std::copy(std::begin(pieceShapes[shape]), std::end(pieceShapes[shape]), game.piece);
    game.pieceX = x;
    game.pieceY = y;
}

inline void fillRows(Game& game, int fromRow, int toRow, int16_t colour = 1)
{
    for (int y = fromRow; y <= toRow; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x)
            game.setCell(x, y, colour);
    }
}

inline int occupiedCells(const Game& game)
{
    return static_cast<int>(std::count_if(std::begin(game.cells), std::end(game.cells),
                                          [](int16_t cell) { return cell != 0; }));
}

inline bool samePiece(const Game& a, const Game& b)
{
    return std::memcmp(a.piece, b.piece, sizeof a.piece) == 0 && a.pieceX == b.pieceX &&
           a.pieceY == b.pieceY;
}

// Board, counters and where the piece is, whatever its shape.
inline bool sameBoard(const Game& a, const Game& b)
{
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 && a.lines == b.lines &&
           a.level == b.level && a.levelUp == b.levelUp && a.pieceX == b.pieceX &&
           a.pieceY == b.pieceY;
}

// Board, piece and counters alike.
inline bool sameState(const Game& a, const Game& b)
{
    return samePiece(a, b) && sameBoard(a, b);
}

}  // namespace gameposition
