/*
 * Checks how step() and drop() move the falling piece, lock it, clear full rows and deal the next
 * piece. The tests put the piece and the settled cells into a fresh Game, seed the next shape
 * where they check it, make one or two moves and compare the board as text. The recorder is
 * declared after the Game it refers to, so that it is destroyed first.
 */
#include "game/Game.h"
#include "tests/game/GameOverRecorder.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const std::string fullRow(BOARD_WIDTH, '3');

void expectNewPieceAtSpawn(const Game& game, int shape)
{
    EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shape]);
    EXPECT_EQ(game.pieceX, SPAWN_X);
    EXPECT_EQ(game.pieceY, SPAWN_Y);
}

}  // namespace

TEST(Step, MovesThePieceOneRowDownWhenThereIsRoom)
{
    Game game;
    const GameOverRecorder recorder(game);
    placeShape(game, shapes::T, 7, 27);
    game.step();
    EXPECT_EQ(game.pieceX, 7);
    EXPECT_EQ(game.pieceY, 26);
    EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shapes::T]);
    EXPECT_TRUE(boardEmpty(game));
}

TEST(Step, LocksARestingPieceBringsTheNextAndRemovesTheRowsItCompleted)
{
    const struct {
        const char* name;
        std::function<void(Game&)> arrange;
        const char* boardAfter;
        int linesAfter;
    } cases[] = {
        {"upright bar in a gap of the bottom row",
         [](Game& g) {
             // The bar covers rows 0 to 3 of column 7. It completes row 0, and its other three
             // cells then move down to rows 0 to 2.
             fillRowExcept(g, 0, 7);
             placeShape(g, shapes::Bar, 7, 2);
         },
         "7,0 7,1 7,2", 1},
        {"square on the stack, filling a gap of row 1",
         [](Game& g) {
             fillRowExcept(g, 0, -1);
             fillRowExcept(g, 1, 6);
             // fillRowExcept leaves one gap, so the second column is emptied by hand. The square
             // then takes columns 6 and 7 of rows 1 and 2: rows 0 and 1 go, and its upper half
             // lands in row 0.
             g.setCell(7, 1, 0);
             placeShape(g, shapes::Square, 7, 1);
         },
         "6,0 7,0", 2},
        {"square on the floor, completing nothing",
         [](Game& g) { placeShape(g, shapes::Square, 3, 0); }, "2,0 2,1 3,0 3,1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        const GameOverRecorder recorder(game);
        c.arrange(game);
        // Seeded after the Game is built, because the constructor deals a piece too and would use
        // up the chosen number.
        seedNextDeal(shapes::ZSkew);
        game.step();
        EXPECT_EQ(occupiedCells(game), c.boardAfter);
        EXPECT_EQ(game.lines, c.linesAfter);
        expectNewPieceAtSpawn(game, shapes::ZSkew);
        EXPECT_TRUE(recorder.records().empty());
    }
}

TEST(Drop, TheUprightBarFallsFromTheSpawnToTheFloor)
{
    Game game;
    const GameOverRecorder recorder(game);
    placeShape(game, shapes::Bar, SPAWN_X, SPAWN_Y);
    seedNextDeal(shapes::T);
    game.drop();
    EXPECT_EQ(occupiedCells(game), "7,0 7,1 7,2 7,3");
    expectNewPieceAtSpawn(game, shapes::T);
    EXPECT_EQ(game.lines, 0);
}

TEST(Drop, RemovesRowsThatWereAlreadyFullAfterItsFirstMove)
{
    Game game;
    const GameOverRecorder recorder(game);
    fillRowExcept(game, 0, -1);
    // Row 0 must go during the fall: otherwise the bar would rest on it in rows 1 to 4 instead of
    // reaching the floor.
    placeShape(game, shapes::Bar, SPAWN_X, SPAWN_Y);
    game.drop();
    EXPECT_EQ(game.lines, 1);
    EXPECT_EQ(occupiedCells(game), "7,0 7,1 7,2 7,3");
}

TEST(Drop, APieceThatCannotMoveLocksAtOnceAndRemovesNoRow)
{
    Game game;
    const GameOverRecorder recorder(game);
    fillRowExcept(game, 5, -1);
    placeShape(game, shapes::Square, 7, 0);
    seedNextDeal(shapes::L);
    game.drop();
    EXPECT_EQ(rowText(game, 0), "......55.......");
    EXPECT_EQ(rowText(game, 1), "......55.......");
    EXPECT_EQ(rowText(game, 5), fullRow) << "no move was accepted, so no row goes";
    EXPECT_EQ(game.lines, 0);
    expectNewPieceAtSpawn(game, shapes::L);
}

TEST(Drop, TheRowADroppedPieceCompletesStaysUntilTheNextClearing)
{
    const struct {
        const char* name;
        void (Game::*next)();
    } cases[] = {
        {"the next game tick", &Game::step},
        {"the next drop", &Game::drop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        const GameOverRecorder recorder(game);
        fillRowExcept(game, 0, 7);
        placeShape(game, shapes::Bar, SPAWN_X, SPAWN_Y);
        seedNextDeal(shapes::Square);
        game.drop();
        // The 1 is the bar's cell in the gap: the row is full but still there and not yet counted.
        EXPECT_EQ(rowText(game, 0), "333333313333333");
        EXPECT_EQ(game.lines, 0);

        (game.*c.next)();
        // The next piece's first move clears row 0, so the bar's cells from rows 1 to 3 come down
        // by one and column 7 stays occupied at the bottom.
        EXPECT_EQ(game.lines, 1);
        EXPECT_EQ(rowText(game, 0), ".......1.......");
        EXPECT_TRUE(recorder.records().empty());
    }
}
