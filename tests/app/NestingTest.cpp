// What goes on behind a game-over box. The box is modal and runs its own
// event loop; on GTK a timer does not fire again while its own handler is
// still running, so a box opened by a game tick holds the clock, while a box
// opened by a key press lets the clock step the next game behind it. Either
// way boxes nest at most two deep, the board stays whole and no line count
// is lost.
#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/GamePosition.h"

#include "app/CanvasOpenGL.h"

#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>

using namespace gameposition;
using namespace std::chrono_literals;

namespace {

constexpr int32_t FAST_PERIOD = 20;

// The upright bar stands in a slot at the right wall of a stack that fills
// the spawn window, so the next move down locks it and the piece after it
// finds no room. The left column stays open: no row is full.
void setUpBlockedSpawn(Game& game)
{
    game.clearBoard();
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        for (int y = 0; y <= SPAWN_Y + 2; ++y) {
            const bool slot = x == BOARD_WIDTH - 1 && y >= SPAWN_Y - 2 && y <= SPAWN_Y + 1;
            const bool openColumn = x == 0;
            if (!slot && !openColumn)
                game.setCell(x, y, 3);
        }
    }
    placePiece(game, BAR, BOARD_WIDTH - 1, SPAWN_Y);
}

// An upright bar over a bottom row with a gap just under it: left to fall,
// it completes the row.
void setUpOneLineToScore(Game& game)
{
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        if (x != SPAWN_X)
            game.setCell(x, 0, 2);
    }
    placePiece(game, BAR, SPAWN_X, SPAWN_Y);
}

bool boardCellsValid(const Game& game)
{
    return std::all_of(std::begin(game.cells), std::end(game.cells),
                       [](int16_t cell) { return cell >= 0 && cell <= 5; });
}

class NestingFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        frame->GamePeriod = FAST_PERIOD;
        frame->GameTimer->Start(FAST_PERIOD);
        log.clear();
    }

    // Keeps count of how deep boxes stand in each other while they are open.
    struct Depth {
        int now = 0;
        int most = 0;
        void enter() { most = std::max(most, ++now); }
        void leave() { --now; }
    };
};

}  // namespace

TEST_F(NestingFixture, ABoxOpenedByATickHoldsTheClockButNotTheView)
{
    Game& game = frame->Game;
    setUpBlockedSpawn(game);

    int pieceYAtOpen = 0;
    int pieceYAtClose = 0;
    int framesInBox = 0;
    log.whileShown([&](const ShownBox&) {
        pieceYAtOpen = game.pieceY;
        const int framesBefore = frame->FrameCount;
        runEventLoopFor(std::chrono::milliseconds(10 * FAST_PERIOD));
        framesInBox = frame->FrameCount - framesBefore;
        pieceYAtClose = game.pieceY;
    });
    ASSERT_TRUE(runEventLoopUntil([&] { return !log.boxes().empty(); }, 2s));

    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(pieceYAtOpen, SPAWN_Y);
    EXPECT_EQ(pieceYAtClose, SPAWN_Y) << "the tick that opened the box holds the clock";
    EXPECT_GT(framesInBox, 0) << "the view is redrawn behind the box";
    EXPECT_EQ(frame->NbLine->GetLabel(), "Level 1 Line: 0");
    ASSERT_TRUE(runEventLoopUntil([&] { return game.pieceY < SPAWN_Y; }, 1s))
        << "the clock goes on once the box is closed";
}

TEST_F(NestingFixture, ABoxOpenedByAKeyLetsTheNextGameScoreBehindIt)
{
    Game& game = frame->Game;
    setUpBlockedSpawn(game);
    frame->GameTimer->Stop();

    int linesScoredBehind = -1;
    log.whileShown([&](const ShownBox&) {
        setUpOneLineToScore(game);
        frame->GameTimer->Start(FAST_PERIOD);
        runEventLoopUntil([&] { return game.lines == 1; }, 3s);
        linesScoredBehind = game.lines;
    });
    sendKeyDown(*frame->Canvas, WXK_DOWN);

    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(log.boxes()[0].message, "Game Over! Nb de Lignes : 0 ");
    ASSERT_EQ(linesScoredBehind, 1) << "the clock steps the next game behind the box";
    EXPECT_EQ(game.lines, 1) << "closing the box keeps the line the next game scored";
    EXPECT_TRUE(boardCellsValid(game));
}

TEST_F(NestingFixture, BoxesNestAtMostTwoDeep)
{
    Game& game = frame->Game;
    setUpBlockedSpawn(game);
    frame->GameTimer->Stop();

    Depth depth;
    log.whileShown([&](const ShownBox&) {
        depth.enter();
        // Every game behind a box ends at once, so each tick that can reach
        // the rules opens a box of its own. The clock is set going only
        // behind the key's box: behind a box nothing else can touch it.
        setUpBlockedSpawn(game);
        if (depth.now == 1)
            frame->GameTimer->Start(FAST_PERIOD);
        runEventLoopFor(std::chrono::milliseconds(10 * FAST_PERIOD));
        depth.leave();
    });
    sendKeyDown(*frame->Canvas, WXK_DOWN);

    EXPECT_EQ(depth.most, 2);
    EXPECT_EQ(depth.now, 0);
    EXPECT_GE(log.boxes().size(), 2u);
    EXPECT_TRUE(boardCellsValid(game));
    EXPECT_EQ(game.lines, 0);
}
