#include "tests/harness/EventLog.h"
#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/GamePosition.h"

#include "app/CanvasOpenGL.h"

#include <wx/evtloop.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace std::chrono_literals;
using namespace gameposition;

namespace {

class ClockFixture : public FrameFixture {
protected:
    // The period the clock has, and whether the timer runs at it.
    void expectPeriod(int32_t period)
    {
        EXPECT_EQ(frame->GamePeriod, period);
        EXPECT_EQ(frame->GameTimer->IsRunning(), period > 0);
        if (period > 0) {
            EXPECT_EQ(frame->GameTimer->GetInterval(), period);
            EXPECT_FALSE(frame->GameTimer->IsOneShot());
        }
    }

    wxString label() const { return frame->NbLine->GetLabel(); }

    void pressDown() { sendKeyDown(*frame->Canvas, WXK_DOWN); }
};

}  // namespace

TEST_F(ClockFixture, FirstTickStepsThePieceAndShowsTheStartLevelWithNoLines)
{
    EventLog events;
    ASSERT_TRUE(runEventLoopUntil([this] { return !label().empty(); }, 3s));
    EXPECT_EQ(events.count(wxEVT_TIMER, ID_GAMETIMER), 1);
    EXPECT_EQ(label(), "Level 1 Line: 0");
    EXPECT_EQ(frame->Game.pieceY, SPAWN_Y - 1);
    expectPeriod(800);
}

TEST_F(ClockFixture, SpinStepsChangeThePeriodOneStepPerEvent)
{
    const int32_t longest = std::numeric_limits<int32_t>::max();
    const struct {
        std::string steps;  // u: up arrow, d: down arrow
        int32_t period;
    } cases[] = {
        {"u", 640},
        {"d", 960},
        {"ud", 768},
        {"du", 768},
        {"uuu", 409},
        {"ddddd", 1989},
        {std::string(25, 'u'), 1},
        {std::string(26, 'u'), 0},
        {std::string(26, 'u') + "ddu", 0},
        {std::string(200, 'd'), longest},
        {std::string(200, 'd') + "u", static_cast<int32_t>(longest * 0.8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        FrameFixture::TearDown();
        FrameFixture::SetUp();
        for (const char step : c.steps) {
            const bool allowed = step == 'u' ? sendSpinUp(*frame) : sendSpinDown(*frame);
            EXPECT_FALSE(allowed) << "each step is vetoed, so the next one comes too";
        }
        expectPeriod(c.period);
        EXPECT_EQ(frame->WxSpinButton1->GetValue(), 50);
    }
}

TEST_F(ClockFixture, LevelRiseInATickShowsAtOnceAndShortensThatTicksPeriod)
{
    Game& game = frame->Game;
    game.lines = 9;
    fillRows(game, 0, 0);
    sendGameTick(*frame);
    EXPECT_EQ(label(), "Level 2 Line: 10");
    EXPECT_FALSE(game.levelUp);
    expectPeriod(640);

    sendGameTick(*frame);
    expectPeriod(640);
}

TEST_F(ClockFixture, TwoLevelRisesInHardDropsBetweenTicksGiveOneSpeedUpAtTheNextTick)
{
    Game& game = frame->Game;
    placePiece(game, T, SPAWN_X, SPAWN_Y);
    fillRows(game, 0, 9);
    pressDown();
    placePiece(game, T, SPAWN_X, SPAWN_Y);
    fillRows(game, 10, 19);
    pressDown();
    ASSERT_EQ(game.lines, 20);
    ASSERT_EQ(game.level, 3);
    EXPECT_EQ(label(), "");
    expectPeriod(800);

    sendGameTick(*frame);
    EXPECT_EQ(label(), "Level 3 Line: 20");
    expectPeriod(640);
}

TEST_F(ClockFixture, StoppedClockStaysStoppedWhileTheKeysStillPlay)
{
    for (int step = 0; step < 26; ++step)
        sendSpinUp(*frame);
    expectPeriod(0);

    sendSpinUp(*frame);
    sendSpinDown(*frame);
    expectPeriod(0);

    Game& game = frame->Game;
    game.lines = 9;
    fillRows(game, 0, 0);
    sendGameTick(*frame);
    EXPECT_EQ(game.level, 2);
    expectPeriod(0);

    EventLog events;
    const int fallingAt = game.pieceY;
    runEventLoopFor(100ms);
    EXPECT_EQ(events.count(wxEVT_TIMER, ID_GAMETIMER), 0);
    EXPECT_EQ(game.pieceY, fallingAt);

    placePiece(game, T, SPAWN_X, SPAWN_Y);
    const int before = occupiedCells(game);
    pressDown();
    EXPECT_EQ(occupiedCells(game), before + 4);
    EXPECT_EQ(game.pieceY, SPAWN_Y);
    expectPeriod(0);
}

namespace {

// A speed change in the middle of a period, with the event loop running:
// the next tick must come a whole new period after the change, not when the
// old period would have ended. Marks at known points tell the two apart by
// the order in which things happen.
struct MidPeriodChange {
    const char* name;
    void (*change)(OpenglFrm& frame);
    int32_t period;
};

void spinUp(OpenglFrm& frame)
{
    sendSpinUp(frame);
}

void spinDown(OpenglFrm& frame)
{
    sendSpinDown(frame);
}

void tickWithLevelRise(OpenglFrm& frame)
{
    frame.Game.lines = LINES_PER_LEVEL - 1;
    fillRows(frame.Game, 0, 0);
    sendGameTick(frame);
}

}  // namespace

TEST_F(ClockFixture, ChangeInMidPeriodRestartsTheCountdown)
{
    const MidPeriodChange changes[] = {
        {"spin up", spinUp, 768},
        {"spin down", spinDown, 1152},
        {"level rise", tickWithLevelRise, 768},
    };
    for (const MidPeriodChange& c : changes) {
        SCOPED_TRACE(c.name);
        FrameFixture::TearDown();
        FrameFixture::SetUp();
        // A slow-down first, so that the old period starts now: 960 ms.
        sendSpinDown(*frame);
        constexpr int changeAt = 700;
        const int oldDueAfterChange = 960 - changeAt;
        const int between = (oldDueAfterChange + c.period) / 2;
        const int after = c.period + (c.period - oldDueAfterChange) / 2;

        EventLog events;
        wxTimer changeTimer;
        wxTimer markA;
        wxTimer markB;
        wxEventLoop* loop = nullptr;
        changeTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            c.change(*frame);
            events.clear();
            events.mark("change");
            markA.StartOnce(between);
            markB.StartOnce(after);
        });
        markA.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { events.mark("A"); });
        markB.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            events.mark("B");
            loop->Exit();
        });
        changeTimer.StartOnce(changeAt);
        wxEventLoop run;
        loop = &run;
        run.Run();

        EXPECT_EQ(events.timerSequence(ID_GAMETIMER), "change A tick(1004) B");
        expectPeriod(c.period);
    }
}

TEST_F(ClockFixture, RestartEmptiesTheBoardAndResetsLinesAndLeavesPieceLevelLabelAndClock)
{
    Game& game = frame->Game;
    game.level = 2;
    game.lines = 5;
    placePiece(game, L, 4, 20);
    sendGameTick(*frame);
    ASSERT_EQ(label(), "Level 2 Line: 5");
    fillRows(game, 0, 2, 3);
    game.setCell(4, 10, 2);
    const Game before = game;

    sendRestartClick(*frame);
    EXPECT_EQ(occupiedCells(game), 0);
    EXPECT_TRUE(samePiece(game, before));
    EXPECT_EQ(game.lines, 0);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(label(), "Level 2 Line: 5");
    expectPeriod(800);

    sendGameTick(*frame);
    EXPECT_EQ(label(), "Level 2 Line: 0");
    EXPECT_EQ(game.pieceY, before.pieceY - 1);
}

namespace {

// A falling square one row above a ledge, and a spawn area that no piece
// fits into: the next tick settles the square and ends the game.
void setUpGameOverAtNextTick(Game& game)
{
    placePiece(game, SQUARE, 7, 5);
    game.setCell(6, 4, 1);
    game.setCell(7, 4, 1);
    for (int x = SPAWN_X - 2; x <= SPAWN_X + 2; ++x) {
        for (int y = SPAWN_Y - 2; y <= SPAWN_Y + 2; ++y)
            game.setCell(x, y, 2);
    }
}

}  // namespace

TEST_F(ClockFixture, GameOverInsideATickReportsTheLinesThenTheLabelShowsNone)
{
    Game& game = frame->Game;
    game.level = 3;
    game.lines = 12;
    setUpGameOverAtNextTick(game);
    ++game.pieceY;
    sendGameTick(*frame);
    ASSERT_EQ(label(), "Level 3 Line: 12");
    ASSERT_EQ(game.pieceY, 5);

    int linesInBox = -1;
    wxString labelInBox;
    log.clear();
    log.whileShown([&](const ShownBox&) {
        linesInBox = game.lines;
        labelInBox = label();
    });
    sendGameTick(*frame);

    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(log.boxes()[0].message, "Game Over! Nb de Lignes : 12 ");
    EXPECT_EQ(log.boxes()[0].caption, "Message");
    EXPECT_EQ(linesInBox, 0);
    EXPECT_EQ(labelInBox, "Level 3 Line: 12");
    EXPECT_EQ(label(), "Level 3 Line: 0");
    EXPECT_EQ(game.level, 3);
    EXPECT_EQ(occupiedCells(game), 0);
    EXPECT_EQ(game.pieceX, SPAWN_X);
    EXPECT_EQ(game.pieceY, SPAWN_Y);
    expectPeriod(800);
}

TEST_F(ClockFixture, GameGoesOnBehindTheGameOverBox)
{
    Game& game = frame->Game;
    game.level = 3;
    game.lines = 12;
    setUpGameOverAtNextTick(game);

    bool tickedInBox = false;
    int pieceYInBox = 0;
    log.whileShown([&](const ShownBox&) {
        // The box's own modal loop, until the clock has stepped the next game.
        tickedInBox = runEventLoopUntil([&] { return game.pieceY < SPAWN_Y; }, 3s);
        pieceYInBox = game.pieceY;
    });
    sendGameTick(*frame);
    ASSERT_TRUE(tickedInBox);
    EXPECT_EQ(pieceYInBox, SPAWN_Y - 1);
    EXPECT_EQ(label(), "Level 3 Line: 0");
}

// Restart leaves the clock's countdown running: a player clicking it again
// and again, more often than the clock ticks, still sees the piece fall.
// Were each click to start the countdown afresh, no tick would come until
// the clicks stop.
TEST_F(ClockFixture, RestartClicksFasterThanTheClockCannotHoldThePieceUp)
{
    constexpr int CLICKS = 12;
    constexpr int CLICK_PERIOD = 200;  // a quarter of the clock's 800 ms
    Game& game = frame->Game;
    const int startRow = game.pieceY;

    EventLog events;
    int clicks = 0;
    int ticksBeforeLastClick = -1;
    wxTimer clicker;
    wxEventLoop loop;
    clicker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        sendRestartClick(*frame);
        events.mark("click");
        if (++clicks < CLICKS)
            return;
        ticksBeforeLastClick = events.count(wxEVT_TIMER, ID_GAMETIMER);
        clicker.Stop();
        loop.Exit();
    });
    clicker.Start(CLICK_PERIOD, wxTIMER_CONTINUOUS);
    loop.Run();

    // 2.4 s of clicks hold three ticks; two leave room for a late one.
    EXPECT_GE(ticksBeforeLastClick, 2) << events.timerSequence(ID_GAMETIMER);
    EXPECT_EQ(game.pieceY, startRow - events.count(wxEVT_TIMER, ID_GAMETIMER));
    expectPeriod(800);
}

// A level rise in a hard drop waits for the next tick to speed the clock
// up; a Restart in between does not take it away.
TEST_F(ClockFixture, LevelRiseFromAHardDropStillSpeedsUpTheTickAfterARestart)
{
    Game& game = frame->Game;
    game.lines = LINES_PER_LEVEL - 1;
    placePiece(game, T, SPAWN_X, SPAWN_Y);
    fillRows(game, 0, 0);
    pressDown();
    ASSERT_EQ(game.level, 2);
    expectPeriod(800);

    sendRestartClick(*frame);
    EXPECT_EQ(game.level, 2);
    expectPeriod(800);

    sendGameTick(*frame);
    EXPECT_EQ(label(), "Level 2 Line: 0");
    expectPeriod(640);
}
