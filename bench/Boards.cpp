/*
 * Builds repeatable boards by writing cells straight into the game, with no piece played. Each
 * filler clears the board first, so nothing of an earlier one remains. Colours come from the
 * position alone, so the same call gives the same board.
 */
#include "bench/Boards.h"

#include "game/Game.h"

namespace boards {

namespace {

// Column heights of the mid-game stack; every row also has one hole, so no
// row is full.
constexpr int midGameHeights[BOARD_WIDTH] = {6, 7, 5, 8, 9, 7, 6, 4, 5, 7, 8, 6, 5, 7, 6};

int16_t colourAt(int x, int y)
{
    return static_cast<int16_t>((x + 2 * y) % 5 + 1);
}

void stackMidGame(Game& game, int lift)
{
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        for (int y = 0; y < midGameHeights[x]; ++y) {
            // With 15 columns, rows 0 to 4 lose columns 2, 6, 10, 14 and 3. Six of the holes fall
            // inside the heights' 96 cells, which leaves 90. Using y before the lift keeps the
            // pattern the same at any height.
            const bool hole = x == (y * 4 + 2) % BOARD_WIDTH;
            if (!hole)
                game.setCell(x, y + lift, colourAt(x, y));
        }
    }
}

}  // namespace

void fillMidGame(Game& game)
{
    game.clearBoard();
    stackMidGame(game, 0);
}

void fillFourFullRows(Game& game)
{
    game.clearBoard();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x)
            game.setCell(x, y, colourAt(x, y));
    }
    stackMidGame(game, 4);
}

void fillFull(Game& game)
{
    fillFromBottom(game, BOARD_CELLS);
}

void fillFromBottom(Game& game, int blocks)
{
    game.clearBoard();
    for (int n = 0; n < blocks && n < BOARD_CELLS; ++n) {
        const int x = n % BOARD_WIDTH;
        const int y = n / BOARD_WIDTH;
        game.setCell(x, y, colourAt(x, y));
    }
}

void hidePiece(Game& game)
{
    game.pieceX = -100;
}

}  // namespace boards
