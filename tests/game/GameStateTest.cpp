#include "game/Game.h"

#include <gtest/gtest.h>

TEST(GameState, NewGameHasEmptyBoardAndPieceAtSpawn)
{
    const Game game;
    EXPECT_EQ(game.lines, 0);
    EXPECT_EQ(game.pieceX, SPAWN_X);
    EXPECT_EQ(game.pieceY, SPAWN_Y);
}
