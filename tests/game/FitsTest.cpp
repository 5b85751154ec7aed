/*
 * Checks the collision test fits() and the sideways move against the walls, the floor, the top and
 * settled cells. Many cases come in pairs around a limit: the last position that is allowed and
 * the first that is not. setPiece writes the piece directly, without a collision test, so a case
 * can also hold it partly outside the board.
 */
#include "game/Game.h"
#include "game/SidewaysMove.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const upright = shapes::catalogue[shapes::Bar];  // column x, rows y-2..y+1
const char* const flat = shapes::turnedOnce[shapes::Bar];    // row y, columns x-1..x+2

}  // namespace

// A piece is blocked by its occupied cells, not by its grid, which may reach past a wall. The
// upright bar at y = 2 covers rows 0 to 3 and fits, while y = 1 would need row -1. At y = 33 it
// ends in row 34, the top one.
TEST(Fits, WallsFloorTopAndSettledCellsBlockOnlyOccupiedGridCells)
{
    const struct {
        const char* name;
        const char* piece;
        Position centre;
        std::vector<Position> settled;
        bool expected;
    } cases[] = {
        {"upright bar at the left wall", upright, {0, 27}, {}, true},
        {"upright bar through the left wall", upright, {-1, 27}, {}, false},
        {"upright bar at the right wall", upright, {14, 27}, {}, true},
        {"upright bar through the right wall", upright, {15, 27}, {}, false},
        {"upright bar on the floor", upright, {7, 2}, {}, true},
        {"upright bar through the floor", upright, {7, 1}, {}, false},
        {"upright bar under the top", upright, {7, 33}, {}, true},
        {"upright bar through the top", upright, {7, 34}, {}, false},
        {"flat bar at the left wall", flat, {1, 0}, {}, true},
        {"flat bar through the left wall", flat, {0, 0}, {}, false},
        {"flat bar at the right wall", flat, {12, 0}, {}, true},
        {"flat bar through the right wall", flat, {13, 0}, {}, false},
        {"flat bar through the floor", flat, {7, -1}, {}, false},
        {"square on a settled cell", shapes::catalogue[shapes::Square], {7, 10}, {{7, 11}}, false},
        {"square beside settled cells",
         shapes::catalogue[shapes::Square],
         {7, 10},
         {{8, 11}, {5, 10}, {7, 12}, {7, 9}},
         true},
        {"T with a settled cell under its empty grid cell",
         shapes::catalogue[shapes::T],
         {7, 10},
         {{7, 9}, {7, 11}},
         true},
        {"T on a settled cell", shapes::catalogue[shapes::T], {7, 10}, {{6, 9}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        setPiece(game, c.piece, c.centre.x, c.centre.y);
        fillCells(game, c.settled);
        // The message lists the piece's cells, including those up to two positions outside the
        // board, so a failure shows which cell was at the limit.
        EXPECT_EQ(game.fits(), c.expected) << pieceCells(game);
    }
}

// With its centre in row 27 the upright bar covers rows 25 to 28, so the settled cells (4,25) and
// (10,28) meet its lowest and its highest cell. One such contact must stop it, in column 5 or 9.
TEST(SidewaysMove, StopsAtTheWallsAndAtSettledCells)
{
    const struct {
        const char* name;
        const char* piece;
        int startX;
        int dx;
        std::vector<Position> settled;
        int endX;
    } cases[] = {
        {"upright bar to the left wall", upright, 3, -1, {}, 0},
        {"upright bar to the right wall", upright, 10, +1, {}, 14},
        {"flat bar to the right wall", flat, 7, +1, {}, 12},
        {"flat bar to the left wall", flat, 7, -1, {}, 1},
        {"upright bar to a settled cell on its left", upright, 7, -1, {{4, 25}}, 5},
        {"upright bar to a settled cell on its right", upright, 7, +1, {{10, 28}}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        setPiece(game, c.piece, c.startX, 27);
        fillCells(game, c.settled);
        const std::string board = occupiedCells(game);
        // This is more calls than any of the starts needs, so those left over check that a blocked
        // move changes nothing.
        for (int n = 0; n < BOARD_WIDTH; ++n)
            moveSideways(game, c.dx);
        EXPECT_EQ(game.pieceX, c.endX);
        EXPECT_EQ(game.pieceY, 27);
        EXPECT_EQ(pictureOf(game.piece), c.piece);
        EXPECT_EQ(occupiedCells(game), board) << "a sideways move never locks the piece";
    }
}
