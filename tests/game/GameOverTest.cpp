/*
 * Checks what happens when the dealt piece finds its spawn cells taken, and that taken cells it
 * does not need are no obstacle. Each test fills cells around the spawn, rests a square on the
 * floor so that the next move locks it, seeds the next shape and makes that move. The recorder
 * captures the board and the count during the report, which the state afterwards could not show.
 */
#include "game/Game.h"
#include "tests/game/GameOverRecorder.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 5 x 5 window of the spawn: columns 5..9, rows 25..29.
std::vector<Position> spawnWindow()
{
    std::vector<Position> window;
    for (int x = SPAWN_X - 2; x <= SPAWN_X + 2; ++x)
        for (int y = SPAWN_Y - 2; y <= SPAWN_Y + 2; ++y)
            window.push_back({x, y});
    return window;
}

}  // namespace

TEST(GameOver, NotWhenTheSpawnWindowIsTakenOnlyUnderEmptyGridCells)
{
    for (int shape = 0; shape < PIECE_COUNT; ++shape) {
        SCOPED_TRACE(testing::Message() << "next shape " << shape);
        Game game;
        const GameOverRecorder recorder(game);
        // Not zero, so that an unwanted reset would show.
        game.lines = 5;
        // The window filled wherever the new piece has no cell.
        Game shapeAtSpawn;
        // A second Game holds the shape at the spawn just to be asked which cells it covers; its
        // own board stays empty.
        placeShape(shapeAtSpawn, shape, SPAWN_X, SPAWN_Y);
        for (const Position p : spawnWindow()) {
            if (shapeAtSpawn.pieceCellAt(p.x, p.y) == 0)
                game.setCell(p.x, p.y, 3);
        }
        placeShape(game, shapes::Square, 1, 0);
        // Seeded after both Games exist, since building one also deals a piece.
        seedNextDeal(shape);
        game.settle();

        EXPECT_TRUE(recorder.records().empty());
        EXPECT_EQ(game.lines, 5);
        EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shape]);
        EXPECT_TRUE(game.fits());
        for (const Position p : spawnWindow()) {
            EXPECT_EQ(game.cellAt(p.x, p.y), shapeAtSpawn.pieceCellAt(p.x, p.y) == 0 ? 3 : 0)
                << p.x << ',' << p.y;
        }
        EXPECT_EQ(game.cellAt(0, 0), 5) << "the locked piece stays";
    }
}

TEST(GameOver, ABlockedSpawnEmptiesTheBoardReportsOnceAndGoesOn)
{
    // The new bar would stand in column 7, rows 25 to 28.
    const struct {
        const char* name;
        void (Game::*lockingMove)();
        std::vector<Position> taken;
    } cases[] = {
        {"a step, one colliding cell", &Game::step, {{7, 25}}},
        {"a step, the whole window taken", &Game::step, spawnWindow()},
        {"a drop, one colliding cell", &Game::drop, {{7, 28}}},
        {"a drop, the whole window taken", &Game::drop, spawnWindow()},
        {"settle, four colliding cells", &Game::settle, {{7, 25}, {7, 26}, {7, 27}, {7, 28}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        const GameOverRecorder recorder(game);
        // These values differ from those of a new count, so the checks can tell that lines is
        // reset while level and levelUp are kept.
        game.lines = 12;
        game.level = 3;
        game.levelUp = true;
        // Even the whole window fills just five of the 15 columns in a row, so no row is cleared
        // and the count to report stays 12.
        fillCells(game, c.taken, 4);
        placeShape(game, shapes::Square, 1, 0);  // resting on the floor
        seedNextDeal(shapes::Bar);
        (game.*c.lockingMove)();

        ASSERT_EQ(recorder.records().size(), 1u);
        const GameOverRecord& report = recorder.records().front();
        EXPECT_EQ(report.reportedLines, 12);
        EXPECT_TRUE(report.boardEmpty) << "the board is emptied before the report";
        EXPECT_EQ(report.linesAtReport, 0) << "the count is reset before the report";

        EXPECT_EQ(game.lines, 0);
        EXPECT_EQ(game.level, 3);
        EXPECT_TRUE(game.levelUp);
        EXPECT_TRUE(boardEmpty(game)) << occupiedCells(game);
        EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shapes::Bar]);
        EXPECT_EQ(game.pieceX, SPAWN_X);
        EXPECT_EQ(game.pieceY, SPAWN_Y);
    }
}

TEST(GameOver, TheNextGameBehindTheReportKeepsItsOwnCount)
{
    Game game;
    GameOverRecorder recorder(game);
    // While the report is up the clock steps the next game, whose piece
    // falls one row and clears a row that is full by then.
    recorder.whileShown([&game] {
        fillRowExcept(game, 0, -1);
        game.step();
    });
    game.lines = 12;
    fillCells(game, spawnWindow(), 4);
    placeShape(game, shapes::Square, 1, 0);
    seedNextDeal(shapes::T);
    game.settle();

    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records().front().reportedLines, 12);
    // The one row cleared during the report counts for the new game. Resetting the count after the
    // report would leave 0 here, and placing the piece after it would undo the fall from row 27 to
    // 26.
    EXPECT_EQ(game.lines, 1);
    EXPECT_EQ(game.pieceY, SPAWN_Y - 1);
    EXPECT_TRUE(boardEmpty(game));
}
