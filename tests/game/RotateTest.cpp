/*
 * Checks Game::rotate, which turns the piece's grid a quarter counter-clockwise about its centre
 * and refuses the turn when a cell would leave the board or meet a settled one. The centre never
 * moves, so whatever shift the player sees comes from the grid alone. The cases compare the
 * piece's picture or its board cells before and after, and most set up the piece through the shape
 * pictures.
 */
#include "game/Game.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The upright bar reaches from two cells below its centre to one above it.
const char* const upright = shapes::catalogue[shapes::Bar];
// A turn takes an offset (dx, dy) to (-dy, dx), so the flat bar reaches from one cell left of the
// centre to two right of it.
const char* const flat = shapes::turnedOnce[shapes::Bar];

}  // namespace

TEST(Rotate, TurnsEachShapeAQuarterCounterClockwiseAndBackInFourTurns)
{
    for (int shape = 0; shape < PIECE_COUNT; ++shape) {
        SCOPED_TRACE(testing::Message() << "shape " << shape);
        Game game;
        placeShape(game, shape, 7, 15);
        game.rotate();
        EXPECT_EQ(pictureOf(game.piece), shapes::turnedOnce[shape]);
        game.rotate();
        game.rotate();
        game.rotate();
        EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shape]);
        EXPECT_EQ(game.pieceX, 7);
        EXPECT_EQ(game.pieceY, 15);
        EXPECT_TRUE(boardEmpty(game)) << "a turn never locks the piece";
    }
}

TEST(Rotate, ABlockedTurnChangesNothing)
{
    // The upright bar turns flat to cover columns x - 1 to x + 2, so centre 0 needs -1 and centre
    // 13 needs 15. The flat bar on row 0 would stand on rows -1 to 2.
    const struct {
        const char* name;
        const char* piece;
        Position centre;
        std::vector<Position> settled;
    } cases[] = {
        {"upright bar at column 0 would need column -1", upright, {0, 27}, {}},
        {"upright bar at column 13 would need column 15", upright, {13, 27}, {}},
        {"flat bar on row 0 would need row -1", flat, {7, 0}, {}},
        {"upright bar with a settled cell where it would lie", upright, {7, 15}, {{9, 15}}},
        {"flat bar with a settled cell where it would stand", flat, {7, 15}, {{7, 17}}},
        {"T with a settled cell where it would lie",
         shapes::catalogue[shapes::T],
         {7, 15},
         {{8, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        setPiece(game, c.piece, c.centre.x, c.centre.y);
        fillCells(game, c.settled);
        // Taken before the turn, so that a refused turn that wrote to the board would be noticed.
        const std::string board = occupiedCells(game);
        game.rotate();
        EXPECT_EQ(pictureOf(game.piece), c.piece);
        EXPECT_EQ(game.pieceX, c.centre.x);
        EXPECT_EQ(game.pieceY, c.centre.y);
        EXPECT_EQ(occupiedCells(game), board);
    }
}

TEST(Rotate, AcceptedNextToTheEdgesWhereTheTurnedPieceHasRoom)
{
    // These are the last centres that still fit: 12 + 2 = 14 is the right column, 1 - 1 = 0 the
    // left one, and row 1 stands the bar on row 0.
    const struct {
        const char* name;
        const char* piece;
        Position centre;
        const char* cellsAfter;
    } cases[] = {
        {"upright bar at column 12", upright, {12, 27}, "11,27 12,27 13,27 14,27"},
        {"upright bar at column 1", upright, {1, 27}, "0,27 1,27 2,27 3,27"},
        {"flat bar on row 1", flat, {7, 1}, "7,0 7,1 7,2 7,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        setPiece(game, c.piece, c.centre.x, c.centre.y);
        game.rotate();
        EXPECT_EQ(pieceCells(game), c.cellsAfter);
    }
}

TEST(Rotate, TheSquareWandersDownRightUpLeftAndEachStepCanBeBlocked)
{
    // The square turns about a corner of its own, so each turn moves it by
    // one cell. `blocker` is one of the two cells the turn moves it into.
    const struct {
        const char* direction;
        const char* cellsAfter;
        Position blocker;
    } turns[] = {
        {"down", "6,9 6,10 7,9 7,10", {6, 9}},
        {"right", "7,9 7,10 8,9 8,10", {8, 10}},
        {"up", "7,10 7,11 8,10 8,11", {8, 11}},
        {"left", "6,10 6,11 7,10 7,11", {6, 11}},
    };
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(testing::Message() << "turn " << n + 1 << ", " << turns[n].direction);
        Game game;
        placeShape(game, shapes::Square, 7, 10);
        // Each round starts from a new game, so the earlier turns are replayed to bring the square
        // to where turn n begins.
        for (int k = 0; k < n; ++k)
            game.rotate();
        const std::string before = pieceCells(game);
        const std::string grid = pictureOf(game.piece);

        // The cell is free of the piece as it stands now, so only the turn can run into it.
        game.setCell(turns[n].blocker.x, turns[n].blocker.y, 3);
        game.rotate();
        EXPECT_EQ(pieceCells(game), before) << "refused while the new place is taken";
        EXPECT_EQ(pictureOf(game.piece), grid);

        // Emptying that one cell must let the same turn through, which shows that nothing else
        // held it back.
        game.setCell(turns[n].blocker.x, turns[n].blocker.y, 0);
        game.rotate();
        EXPECT_EQ(pieceCells(game), turns[n].cellsAfter);
        // The square has moved by a cell on the board, yet its centre is the same.
        EXPECT_EQ(game.pieceX, 7);
        EXPECT_EQ(game.pieceY, 10);
    }
}
