#include "tests/harness/EventLog.h"
#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/GamePosition.h"

#include "app/CanvasOpenGL.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

using namespace std::chrono_literals;
using namespace gameposition;

namespace {

// Every way a close request reaches the frame: the program's own call, a
// forced one that may not be vetoed, and the toolkit's close button path.
struct CloseRequest {
    const char* name;
    bool shown;
    void (*request)(OpenglFrm& frame);
};

void closeAsked(OpenglFrm& frame)
{
    frame.Close(false);
}

void closeForced(OpenglFrm& frame)
{
    frame.Close(true);
}

void closeFromTheWindowManagerPath(OpenglFrm& frame)
{
    gtk_window_close(GTK_WINDOW(frame.GetHandle()));
}

// A square over the floor and a spawn area that no piece fits into: once
// the square locks, by a drop or by the clock, the game is over.
void setUpGameOverAtTheNextLock(Game& game)
{
    game.clearBoard();
    placePiece(game, SQUARE, SPAWN_X, 5);
    for (int x = SPAWN_X - 2; x <= SPAWN_X + 2; ++x) {
        for (int y = SPAWN_Y - 2; y <= SPAWN_Y + 2; ++y)
            game.setCell(x, y, 2);
    }
}

const CloseRequest EVERY_REQUEST[] = {
    {"Close()", false, closeAsked},
    {"Close(true)", false, closeForced},
    {"close button", true, closeFromTheWindowManagerPath},
};

// One frame after another, each to be closed by one kind of request.
class CloseFixture : public FrameFixture {
protected:
    // Hands the test the frame (a new one after the first), shown where the
    // request needs it, with the log emptied; false if it never came on
    // screen.
    bool takeFrame(const CloseRequest& request, wxWeakRef<OpenglFrm>& closing)
    {
        if (!frame)
            FrameFixture::SetUp();
        if (request.shown && !showFrame())
            return false;
        closing = frame;
        frame = nullptr;
        log.clear();
        return true;
    }
};

}  // namespace

TEST_F(CloseFixture, EveryCloseRequestShowsTheNoticeThenDeletesTheFrameAtIdle)
{
    for (const CloseRequest& c : EVERY_REQUEST) {
        SCOPED_TRACE(c.name);
        wxWeakRef<OpenglFrm> closing;
        ASSERT_TRUE(takeFrame(c, closing));
        int framesWhenOpened = -1;
        int framesWhenAnswered = -1;
        log.whileShown([&](const ShownBox&) {
            framesWhenOpened = closing->FrameCount;
            runEventLoopFor(60ms);
            framesWhenAnswered = closing->FrameCount;
        });

        c.request(*closing);
        if (c.shown) {
            ASSERT_TRUE(runEventLoopUntil([&] { return !log.boxes().empty(); }, 2s));
        }
        log.whileShown(nullptr);

        ASSERT_EQ(log.boxes().size(), 1u);
        EXPECT_EQ(log.boxes()[0].message, "close!");
        EXPECT_EQ(log.boxes()[0].caption, "Message");
        EXPECT_GT(framesWhenAnswered, framesWhenOpened) << "the clocks run behind the notice";

        processIdle();
        EXPECT_EQ(closing.get(), nullptr);

        EventLog events;
        runEventLoopFor(100ms);
        EXPECT_EQ(events.count(wxEVT_TIMER, ID_GAMETIMER), 0);
        EXPECT_EQ(events.count(wxEVT_TIMER, ID_RENDERTIMER), 0);
    }
}

TEST_F(FrameFixture, ClosedFrameLivesUntilIdle)
{
    wxWeakRef<OpenglFrm> closing(frame);
    frame = nullptr;
    closing->Close();
    ASSERT_NE(closing.get(), nullptr);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(closing.get()));
    processIdle();
    EXPECT_EQ(closing.get(), nullptr);
    runEventLoopFor(50ms);
}

// A second click on the close box: the toolkit delivers it whenever no box
// is up, so also after the notice was answered, before the frame is deleted.
TEST_F(CloseFixture, ARequestAgainAfterTheAnswerShowsNoSecondNotice)
{
    for (const CloseRequest& c : EVERY_REQUEST) {
        SCOPED_TRACE(c.name);
        wxWeakRef<OpenglFrm> closing;
        ASSERT_TRUE(takeFrame(c, closing));
        // A box's own modal loop runs the toolkit's idle time too.
        log.whileShown([](const ShownBox&) { runEventLoopFor(20ms); });

        closing->Close();
        c.request(*closing);
        ASSERT_TRUE(runEventLoopUntil([&] { return !closing; }, 2s));
        log.whileShown(nullptr);
        ASSERT_EQ(log.boxes().size(), 1u);
        EXPECT_EQ(log.boxes()[0].message, "close!");
    }
}

TEST_F(CloseFixture, ARequestBehindTheNoticeShowsNoSecondOne)
{
    for (const CloseRequest& c : EVERY_REQUEST) {
        SCOPED_TRACE(c.name);
        wxWeakRef<OpenglFrm> closing;
        ASSERT_TRUE(takeFrame(c, closing));
        bool askedAgain = false;
        log.whileShown([&](const ShownBox&) {
            if (!askedAgain) {
                askedAgain = true;
                c.request(*closing);
            }
            runEventLoopFor(20ms);
        });

        closing->Close();
        ASSERT_TRUE(runEventLoopUntil([&] { return !closing; }, 2s));
        log.whileShown(nullptr);
        ASSERT_EQ(log.boxes().size(), 1u);
        EXPECT_EQ(log.boxes()[0].message, "close!");
    }
}

// Between the answer to the notice and the frame's deletion at idle time
// nothing may open a box, whose event loop would delete the frame under the
// handler that opened it: the events that still reach the frame then leave
// the game and its clocks alone.
TEST_F(FrameFixture, AfterTheNoticeNoInputReachesTheGameAndTheClocksStayStopped)
{
    ASSERT_TRUE(showFrame());
    setUpGameOverAtTheNextLock(frame->Game);
    wxWeakRef<OpenglFrm> closing(frame);
    frame = nullptr;
    log.clear();
    closing->Close();
    ASSERT_EQ(log.boxes().size(), 1u);
    const Game before = closing->Game;
    // The spin events restart the game clock only while the frame is not
    // closing, and stop it either way: the clocks are looked at after every
    // event, the notice's answer first.
    const auto expectClocksStopped = [&](const char* after) {
        EXPECT_FALSE(closing->GameTimer->IsRunning()) << "the game clock runs after " << after;
        EXPECT_FALSE(closing->RenderTimer->IsRunning()) << "the render clock runs after " << after;
    };
    expectClocksStopped("the notice");

    sendKeyDown(*closing->Canvas, WXK_DOWN);
    EXPECT_TRUE(sameState(closing->Game, before)) << "a drop still reaches the game";
    expectClocksStopped("a drop");
    sendSpinUp(*closing);
    expectClocksStopped("a click on the spin button's +");
    sendSpinDown(*closing);
    expectClocksStopped("a click on the spin button's -");
    sendSizeEvent(*closing);
    expectClocksStopped("a size event");
    sendRestartClick(*closing);
    EXPECT_EQ(log.boxes().size(), 1u);
    expectClocksStopped("a click on Restart");

    processIdle();
    EXPECT_EQ(closing.get(), nullptr);
}
