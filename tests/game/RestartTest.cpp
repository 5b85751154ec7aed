#include "game/Restart.h"
#include "game/Game.h"
#include "tests/game/GameSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

// Restart in mid-game: only the board and the count go; the piece keeps
// falling from where it is, and the level and a rise the clock has not yet
// taken carry over.
TEST(Restart, EmptiesTheBoardAndTheCountAndLeavesPieceAndLevel)
{
    Game game;
    for (int y = 0; y < 12; ++y)
        fillRowExcept(game, y, y % BOARD_WIDTH, static_cast<int16_t>(1 + y % 5));
    placeShape(game, 3, 4, 16);
    game.lines = 27;
    game.level = 3;
    game.levelUp = true;
    const Game before = game;

    restart(game);

    EXPECT_TRUE(boardEmpty(game)) << occupiedCells(game);
    EXPECT_EQ(game.lines, 0);
    EXPECT_EQ(game.level, 3);
    EXPECT_TRUE(game.levelUp);
    EXPECT_EQ(game.pieceX, before.pieceX);
    EXPECT_EQ(game.pieceY, before.pieceY);
    EXPECT_TRUE(std::equal(std::begin(game.piece), std::end(game.piece), before.piece))
        << pictureOf(game.piece);
}

// The count starts again from 0, so the tenth line after a Restart, not the
// tenth of the level's own count, raises the level.
TEST(Restart, TheTenthLineAfterwardsRaisesTheLevel)
{
    Game game;
    game.lines = 27;
    game.level = 3;
    restart(game);
    for (int line = 1; line <= LINES_PER_LEVEL; ++line) {
        fillRowExcept(game, 0, -1);
        game.clearLines();
        EXPECT_EQ(game.lines, line);
        EXPECT_EQ(game.level, line < LINES_PER_LEVEL ? 3 : 4) << "line " << line;
    }
    EXPECT_TRUE(game.levelUp);
}
