#include "game/Game.h"
#include "tests/game/GameOverRecorder.h"
#include "tests/game/GameSetup.h"
#include "tests/game/ShapePictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The first piece of a game, turned back into its catalogue picture.
int firstShapeOf(Game game)
{
    game.rotate();
    game.rotate();
    game.rotate();
    return catalogueIndexOf(game);
}

// The shapes a new game deals: its first piece, then each piece that a
// drop on the emptied board brings in.
std::vector<int> dealtShapes(int count)
{
    Game game;
    const GameOverRecorder recorder(game);
    std::vector<int> dealt{firstShapeOf(game)};
    while (static_cast<int>(dealt.size()) < count) {
        game.drop();
        game.clearBoard();
        dealt.push_back(catalogueIndexOf(game));
    }
    EXPECT_TRUE(recorder.records().empty());
    return dealt;
}

}  // namespace

TEST(NewGame, StartsEmptyAtLevelOneWithThePieceAtTheSpawn)
{
    const Game game;
    EXPECT_EQ(game.lines, 0);
    EXPECT_EQ(game.level, 1);
    EXPECT_FALSE(game.levelUp);
    EXPECT_EQ(game.pieceX, SPAWN_X);
    EXPECT_EQ(game.pieceY, SPAWN_Y);
    EXPECT_TRUE(boardEmpty(game)) << occupiedCells(game);
    const std::set<std::string> turnedForms(std::begin(shapes::turnedOnce),
                                            std::end(shapes::turnedOnce));
    EXPECT_EQ(turnedForms.count(pictureOf(game.piece)), 1u) << pictureOf(game.piece);
}

TEST(NewGame, TheFirstPieceEntersTurnedOnce)
{
    for (int shape = 0; shape < PIECE_COUNT; ++shape) {
        SCOPED_TRACE(testing::Message() << "shape " << shape);
        seedNextDeal(shape);
        const Game game;
        EXPECT_EQ(pictureOf(game.piece), shapes::turnedOnce[shape]);
        EXPECT_EQ(game.pieceX, SPAWN_X);
        EXPECT_EQ(game.pieceY, SPAWN_Y);
    }
}

TEST(NewGame, AFirstBarLiesFlatOnRow27FromColumn6To9)
{
    seedNextDeal(shapes::Bar);
    const Game game;
    EXPECT_EQ(pieceCells(game), "6,27 7,27 8,27 9,27");
    for (int x = 6; x <= 9; ++x) {
        EXPECT_EQ(game.viewCellAt(x, 27), 1) << "column " << x;
        EXPECT_EQ(game.columnHint(x), 1) << "column " << x;
    }
    EXPECT_EQ(game.columnHint(5), 0);
    EXPECT_EQ(game.columnHint(10), 0);
}

TEST(Catalogue, HoldsTheSevenShapes)
{
    const Game game;
    for (int shape = 0; shape < PIECE_COUNT; ++shape)
        EXPECT_EQ(pictureOf(pieceShapes[shape]), shapes::catalogue[shape]) << "shape " << shape;
}

TEST(Dealing, TwoGamesDealTheSameSequence)
{
    // The program never seeds the generator, so each run starts from the
    // library's default state, which is the state srand(1) sets. The tests
    // share one process and one generator, so each game here starts from
    // that state again.
    std::srand(1);
    const std::vector<int> first = dealtShapes(50);
    std::srand(1);
    const std::vector<int> second = dealtShapes(50);
    EXPECT_EQ(first, second);

    std::srand(1);
    std::vector<int> fromTheGenerator;
    for (int n = 0; n < 50; ++n)
        fromTheGenerator.push_back(std::rand() % PIECE_COUNT);
    EXPECT_EQ(first, fromTheGenerator);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), static_cast<size_t>(PIECE_COUNT));
}

TEST(Dealing, SettleBringsTheNextPieceUnturnedToTheSpawn)
{
    for (int shape = 0; shape < PIECE_COUNT; ++shape) {
        SCOPED_TRACE(testing::Message() << "shape " << shape);
        Game game;
        // One cell clear of every turned form around the same centre, so
        // that nothing but the rule keeps the new piece from being turned.
        setPiece(game, "1..../...../...../...../.....", 7, 10);
        seedNextDeal(shape);
        game.settle();
        EXPECT_EQ(pictureOf(game.piece), shapes::catalogue[shape]);
        EXPECT_EQ(game.pieceX, SPAWN_X);
        EXPECT_EQ(game.pieceY, SPAWN_Y);
        EXPECT_EQ(occupiedCells(game), "5,12");
    }
}
