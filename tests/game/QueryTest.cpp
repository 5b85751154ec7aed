/*
 * Checks the calls that read and write single cells and the hint that tells which columns the
 * piece covers. The board and the falling piece are stored apart: cellAt and setCell deal with the
 * board, pieceCellAt and columnHint with the piece's five by five grid, and viewCellAt lays the
 * piece over the board. In the cell queries -1 means outside and 0 means empty, and the cases keep
 * those two answers apart.
 */
#include "game/Game.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

bool sameCells(const Game& a, const Game& b)
{
    // Compares the board alone; the piece and the counters play no part.
    return std::equal(std::begin(a.cells), std::end(a.cells), std::begin(b.cells));
}

// A grid whose every cell is told apart by its value: 10 * i + j + 1.
void setMarkerPiece(Game& game, int x, int y)
{
    // i is the column of the grid and j its row counted from the bottom, so the grid is stored
    // column by column like the board.
    for (int i = 0; i < PIECE_SIZE; ++i)
        for (int j = 0; j < PIECE_SIZE; ++j)
            game.piece[i * PIECE_SIZE + j] = static_cast<int16_t>(10 * i + j + 1);
    game.pieceX = x;
    game.pieceY = y;
}

int16_t marker(int i, int j)
{
    // The same formula as in setMarkerPiece, and the two must stay in step. marker(3, 1) is 32.
    return static_cast<int16_t>(10 * i + j + 1);
}

}  // namespace

TEST(CellAt, AnswersMinusOneOffTheBoardAndTheCellOnIt)
{
    // The board has columns 0 to 14 and rows 0 to 34, so 15 and 35 are the first values outside.
    // INT_MIN would overflow in x * BOARD_HEIGHT if the index were worked out before the bounds
    // are checked.
    const struct {
        Position at;
        int16_t expected;
    } cases[] = {
        {{-1, 0}, -1},  {{15, 0}, -1},      {{0, -1}, -1},      {{0, 35}, -1},
        {{-1, -1}, -1}, {{INT_MIN, 0}, -1}, {{0, INT_MAX}, -1}, {{0, 0}, 0},
        {{14, 34}, 0},  {{14, 0}, 0},       {{0, 34}, 0},
    };
    const Game game;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cellAt(" << c.at.x << ", " << c.at.y << ")");
        EXPECT_EQ(game.cellAt(c.at.x, c.at.y), c.expected);
    }
}

TEST(SetCell, OffTheBoardChangesNoCell)
{
    // Each coordinate needs its own check. (3, 35) would give index 3 * 35 + 35 = 140, which is
    // inside the array but belongs to cell (4, 0).
    const Position outside[] = {{15, 3}, {3, 35}, {-1, 0}, {0, -1}, {15, 35}, {INT_MIN, INT_MIN}};
    for (const Position p : outside) {
        SCOPED_TRACE(testing::Message() << "setCell(" << p.x << ", " << p.y << ", 4)");
        Game game;
        const Game before = game;
        game.setCell(p.x, p.y, 4);
        EXPECT_TRUE(sameCells(game, before)) << occupiedCells(game);
    }
}

TEST(SetCell, StoresOneCellInColumnMajorOrder)
{
    const Position corners[] = {{0, 0}, {14, 0}, {0, 34}, {14, 34}, {3, 4}};
    for (const Position p : corners) {
        SCOPED_TRACE(testing::Message() << "setCell(" << p.x << ", " << p.y << ", 4)");
        Game game;
        game.setCell(p.x, p.y, 4);
        EXPECT_EQ(game.cellAt(p.x, p.y), 4);
        // For (3, 4) the index is 3 * 35 + 4 = 109. Reading the array directly catches a change of
        // layout that setCell and cellAt would hide by agreeing with each other.
        EXPECT_EQ(game.cells[p.x * BOARD_HEIGHT + p.y], 4);
        EXPECT_EQ(occupiedCells(game), std::to_string(p.x) + ',' + std::to_string(p.y));
    }
}

TEST(SetCell, OverwritesWhatTheCellHeld)
{
    Game game;
    game.setCell(0, 0, 4);
    game.setCell(0, 0, 2);
    EXPECT_EQ(game.cellAt(0, 0), 2);
    game.setCell(0, 0, 0);
    EXPECT_TRUE(boardEmpty(game));
}

TEST(ClearBoard, EmptiesEveryCell)
{
    Game game;
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        fillRowExcept(game, y, -1, 5);
    game.clearBoard();
    EXPECT_TRUE(boardEmpty(game));
}

TEST(PieceCellAt, MapsTheFiveByFiveWindowAroundTheCentre)
{
    // The window reaches two cells each way from the centre, here columns 5 to 9 and rows 25 to
    // 29. (8, 26) falls on i = 8 - 7 + 2 = 3 and j = 26 - 27 + 2 = 1.
    const struct {
        Position at;
        int16_t expected;
    } cases[] = {
        {{4, 27}, -1},           {{10, 27}, -1},          {{7, 24}, -1},
        {{7, 30}, -1},           {{7, 27}, marker(2, 2)}, {{5, 25}, marker(0, 0)},
        {{9, 29}, marker(4, 4)}, {{5, 29}, marker(0, 4)}, {{9, 25}, marker(4, 0)},
        {{8, 26}, marker(3, 1)},
    };
    Game game;
    setMarkerPiece(game, 7, 27);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pieceCellAt(" << c.at.x << ", " << c.at.y << ")");
        EXPECT_EQ(game.pieceCellAt(c.at.x, c.at.y), c.expected);
    }
}

TEST(PieceCellAt, IgnoresTheBoardBounds)
{
    Game game;
    setMarkerPiece(game, 0, 0);
    // With the centre in the corner, part of the window hangs off the board and must still answer
    // with grid cells. Only (-3, 0), three columns from the centre, is outside the window.
    EXPECT_EQ(game.pieceCellAt(-2, -2), marker(0, 0));
    EXPECT_EQ(game.pieceCellAt(-1, 1), marker(1, 3));
    EXPECT_EQ(game.pieceCellAt(-3, 0), -1);
}

TEST(PieceCellAt, AnswersZeroForAnEmptyGridCell)
{
    Game game;
    placeShape(game, shapes::Bar, 7, 27);
    // (5, 25) is inside the window but the bar does not fill it, so the answer is 0 and not -1.
    EXPECT_EQ(game.pieceCellAt(5, 25), 0);
    EXPECT_EQ(game.pieceCellAt(7, 25), 1);
}

TEST(ViewCellAt, ShowsThePieceOverTheBoardAndNothingOffTheBoard)
{
    // The S skew covers (7,27) (7,28) (8,26) (8,27) when its centre is at (7,27).
    const struct {
        const char* name;
        Position centre;
        Position at;
        int16_t board;
        int16_t expected;
    } cases[] = {
        {"empty grid cell over a settled cell", {7, 27}, {6, 27}, 3, 3},
        {"empty grid cell over an empty cell", {7, 27}, {6, 27}, 0, 0},
        {"piece cell over a settled cell", {7, 27}, {7, 27}, 3, 2},
        {"piece cell over an empty cell", {7, 27}, {8, 26}, 0, 2},
        {"outside the piece's window", {7, 27}, {7, 20}, 4, 4},
        {"right of the board under a piece cell", {14, 27}, {15, 27}, 0, -1},
        {"left of the board under a piece cell", {-1, 27}, {-1, 27}, 0, -1},
        {"below the board under a piece cell", {7, 0}, {8, -1}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        placeShape(game, shapes::SSkew, c.centre.x, c.centre.y);
        // In the last three cases this position is off the board, so the call changes nothing and
        // the -1 must win over the piece cell lying there.
        game.setCell(c.at.x, c.at.y, c.board);
        EXPECT_EQ(game.viewCellAt(c.at.x, c.at.y), c.expected);
    }
}

TEST(ColumnHint, IsThePieceColourInTheColumnsItCovers)
{
    // Columns 4 and 10 are just outside the grid, which spans 5 to 9 around centre 7, and must
    // answer 0 like an uncovered column.
    const struct {
        int shape;
        int column;
        int16_t expected;
    } cases[] = {
        {shapes::Bar, 7, 1},    {shapes::Bar, 6, 0},    {shapes::Bar, 8, 0},
        {shapes::Bar, 4, 0},    {shapes::Bar, 10, 0},   {shapes::SSkew, 7, 2},
        {shapes::SSkew, 8, 2},  {shapes::SSkew, 9, 0},  {shapes::SSkew, 6, 0},
        {shapes::Square, 6, 5}, {shapes::Square, 7, 5}, {shapes::Square, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shape " << c.shape << ", columnHint(" << c.column << ")");
        Game game;
        placeShape(game, c.shape, 7, 27);
        EXPECT_EQ(game.columnHint(c.column), c.expected);
        // Rows play no part: the same answer wherever the piece is in its column.
        game.pieceY = 2;
        EXPECT_EQ(game.columnHint(c.column), c.expected);
    }
}

TEST(ColumnHint, IgnoresTheBoard)
{
    Game game;
    placeShape(game, shapes::Bar, 7, 27);
    // Column 7 is left open, so settled cells of colour 4 fill every other column and would show
    // up in the hint for column 6.
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        fillRowExcept(game, y, 7, 4);
    EXPECT_EQ(game.columnHint(6), 0);
    EXPECT_EQ(game.columnHint(7), 1);
}

TEST(ColumnHint, ScansTheWholeGridColumnFromTheBottomUp)
{
    Game game;
    // The picture lists the top row first. Grid column 2, which is board column 7, reads 2, 3, 4
    // downwards, so a scan from the bottom meets the 4 first.
    setPiece(game, "1.2../..3../..4../...../.....", 7, 27);
    EXPECT_EQ(game.columnHint(5), 1) << "a cell in the top row of the grid counts";
    EXPECT_EQ(game.columnHint(7), 4) << "the lowest cell of the column answers";
    EXPECT_EQ(game.columnHint(6), 0);
}
