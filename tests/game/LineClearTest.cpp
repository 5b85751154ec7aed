/*
 * Checks Game::clearLines on stacks built row by row. The row cases compare each row's text after
 * the call with the old row that should have fallen there, which works because the kept rows carry
 * marks of their own. The other cases follow the line count, the level and the levelUp flag, and
 * show that the falling piece is not part of the stack.
 */
#include "game/Game.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A row that is not full and can be told apart from the others: its gap
// and its colour follow its own number.
void fillMarkedRow(Game& game, int y)
{
    // The gap keeps the row from being full, and the colour stays within 1 to 5 so that no filled
    // cell reads as empty. Row 28 gets its gap in column 28 % 15 = 13 and the colour 28 % 5 + 1 =
    // 4.
    fillRowExcept(game, y, y % BOARD_WIDTH, static_cast<int16_t>(y % 5 + 1));
}

std::string markedRow(int y)
{
    // A game of its own keeps the expected text independent of the board under test.
    Game game;
    fillMarkedRow(game, y);
    return rowText(game, y);
}

}  // namespace

TEST(ClearLines, RemovesFullRowsAndLetsTheRowsAboveFall)
{
    const std::string emptyRow(BOARD_WIDTH, '.');
    const struct {
        const char* name;
        std::set<int> full;          // of rows 0..5; the others are marked
        std::vector<int> remaining;  // old rows from row 0 up after clearing
    } cases[] = {
        {"no full row", {}, {0, 1, 2, 3, 4, 5}},
        {"the bottom row", {0}, {1, 2, 3, 4, 5}},
        {"rows 0 and 1", {0, 1}, {2, 3, 4, 5}},
        {"rows 0 and 2", {0, 2}, {1, 3, 4, 5}},
        {"the top row of the stack", {5}, {0, 1, 2, 3, 4}},
        {"rows 1, 3 and 4", {1, 3, 4}, {0, 2, 5}},
        {"every row of the stack", {0, 1, 2, 3, 4, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        for (int y = 0; y <= 5; ++y) {
            if (c.full.count(y))
                fillRowExcept(game, y, -1, 2);
            else
                fillMarkedRow(game, y);
        }
        game.clearLines();
        EXPECT_EQ(game.lines, static_cast<int>(c.full.size()));
        for (int y = 0; y < BOARD_HEIGHT; ++y) {
            // With rows 1, 3 and 4 full, rows 0, 1 and 2 must end up holding old rows 0, 2 and 5,
            // and each row from 3 up must be empty.
            const bool filled = y < static_cast<int>(c.remaining.size());
            EXPECT_EQ(rowText(game, y), filled ? markedRow(c.remaining[y]) : emptyRow)
                << "row " << y;
        }
    }
}

TEST(ClearLines, OneGapAnywhereInTheRowKeepsItEvenAtTheWalls)
{
    const struct {
        const char* name;
        int gapX;  // outside the board: no gap
        bool full;
    } cases[] = {
        {"gap in the left column", 0, false},
        {"gap in the right column", BOARD_WIDTH - 1, false},
        {"gap next to the left column", 1, false},
        {"gap next to the right column", BOARD_WIDTH - 2, false},
        {"gap in the middle", 7, false},
        {"no gap", -1, true},
    };
    for (const auto& c : cases) {
        for (const int y : {0, 12, 29}) {
            SCOPED_TRACE(testing::Message() << c.name << ", row " << y);
            Game game;
            fillRowExcept(game, y, c.gapX, 4);
            const std::string before = rowText(game, y);
            game.clearLines();
            EXPECT_EQ(game.lines, c.full ? 1 : 0);
            EXPECT_EQ(rowText(game, y), c.full ? std::string(BOARD_WIDTH, '.') : before);
        }
    }
}

TEST(ClearLines, RemovesAFullRowAtTheHighestRowAPieceReaches)
{
    Game game;
    fillRowExcept(game, 29, -1, 2);
    // Row 28 has a gap, so it must stay where it is while the row above it goes.
    fillMarkedRow(game, 28);
    game.clearLines();
    EXPECT_EQ(game.lines, 1);
    EXPECT_EQ(rowText(game, 28), markedRow(28));
    EXPECT_EQ(rowText(game, 29), std::string(BOARD_WIDTH, '.'));
}

TEST(ClearLines, LeavesTheFallingPieceAlone)
{
    Game game;
    placeShape(game, shapes::L, 4, 3);
    // Row 0 lies just below the piece's grid, which spans rows 1 to 5. Removing it lowers the
    // stack, but pieceY must stay 3.
    fillRowExcept(game, 0, -1);
    game.clearLines();
    EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shapes::L]);
    EXPECT_EQ(game.pieceX, 4);
    EXPECT_EQ(game.pieceY, 3);
}

TEST(ClearLines, RaisesTheLevelOnceForEveryTenthLine)
{
    // The gain is the number of multiples of ten reached or passed: 9 + 11 = 20 takes in 10 and
    // 20, so two levels, while the flag can only say that there was a rise.
    const struct {
        int linesBefore;
        bool levelUpBefore;
        int fullRows;
        int linesAfter;
        int levelsGained;
        bool levelUpAfter;
    } cases[] = {
        {9, false, 1, 10, 1, true},    // the tenth line
        {8, false, 3, 11, 1, true},    // three rows pass one multiple of ten
        {19, false, 1, 20, 1, true},   // the twentieth line
        {9, false, 11, 20, 2, true},   // two multiples of ten in one call
        {0, false, 1, 1, 0, false},    // no multiple of ten
        {10, false, 1, 11, 0, false},  // just past one
        {5, false, 0, 5, 0, false},    // nothing to remove
        {10, true, 1, 11, 0, true},    // a rise the clock has not seen yet stays
        {7, true, 0, 7, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linesBefore << " lines, " << c.fullRows
                                        << " full rows, levelUp " << c.levelUpBefore);
        Game game;
        game.lines = c.linesBefore;
        // Level 4 deliberately disagrees with the line counts: going from 9 to 10 lines must give
        // 4 + 1 = 5, not a level worked out from the lines.
        game.level = 4;
        game.levelUp = c.levelUpBefore;
        for (int y = 0; y < c.fullRows; ++y)
            fillRowExcept(game, y, -1);
        game.clearLines();
        EXPECT_EQ(game.lines, c.linesAfter);
        EXPECT_EQ(game.level, 4 + c.levelsGained);
        EXPECT_EQ(game.levelUp, c.levelUpAfter);
        EXPECT_TRUE(boardEmpty(game));
    }
}
