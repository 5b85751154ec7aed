#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/GamePosition.h"

#include "app/CanvasOpenGL.h"

#include <wx/button.h>
#include <wx/spinbutt.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

using namespace std::chrono_literals;
using namespace gameposition;

namespace {

// What a key should do to the game; NONE means that the whole state must stay as it was.
enum class Effect { LEFT, RIGHT, TURN, DROP, NONE };

// The T at (7, 20) on an empty board: it has room for every action.
void setUpFreeT(Game& game)
{
    game.clearBoard();
    placePiece(game, T, SPAWN_X, 20);
}

// Turn and drop use Game's own rotate and drop, so the tests check that a key reaches the right
// rule, not the rule itself. The sideways steps change pieceX without looking at walls or blocks:
// use them just where the piece has room.
Game expectedAfter(const Game& before, Effect effect)
{
    Game expected = before;
    switch (effect) {
    case Effect::LEFT:
        --expected.pieceX;
        break;
    case Effect::RIGHT:
        ++expected.pieceX;
        break;
    case Effect::TURN:
        expected.rotate();
        break;
    case Effect::DROP:
        expected.drop();
        break;
    case Effect::NONE:
        break;
    }
    return expected;
}

}  // namespace

TEST_F(FrameFixture, KeyMapOfTheCanvasModifiersAside)
{
    const struct {
        const char* name;
        int key;
        int modifiers;
        Effect effect;
    } cases[] = {
        {"left", WXK_LEFT, wxMOD_NONE, Effect::LEFT},
        {"right", WXK_RIGHT, wxMOD_NONE, Effect::RIGHT},
        {"up", WXK_UP, wxMOD_NONE, Effect::TURN},
        {"down", WXK_DOWN, wxMOD_NONE, Effect::DROP},
        {"shift+left", WXK_LEFT, wxMOD_SHIFT, Effect::LEFT},
        {"ctrl+right", WXK_RIGHT, wxMOD_CONTROL, Effect::RIGHT},
        {"shift+ctrl+up", WXK_UP, wxMOD_SHIFT | wxMOD_CONTROL, Effect::TURN},
        {"alt+down", WXK_DOWN, wxMOD_ALT, Effect::DROP},
        {"space", WXK_SPACE, wxMOD_NONE, Effect::NONE},
        {"return", WXK_RETURN, wxMOD_NONE, Effect::NONE},
        {"escape", WXK_ESCAPE, wxMOD_NONE, Effect::NONE},
        {"a", 'A', wxMOD_NONE, Effect::NONE},
        {"j", 'J', wxMOD_NONE, Effect::NONE},
        {"home", WXK_HOME, wxMOD_NONE, Effect::NONE},
        {"page down", WXK_PAGEDOWN, wxMOD_NONE, Effect::NONE},
        {"numpad left", WXK_NUMPAD_LEFT, wxMOD_NONE, Effect::NONE},
        {"numpad down", WXK_NUMPAD_DOWN, wxMOD_NONE, Effect::NONE},
        {"shift alone", WXK_SHIFT, wxMOD_SHIFT, Effect::NONE},
    };
    Game& game = frame->Game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh position, because a drop leaves cells on the board and a new
        // piece in play.
        setUpFreeT(game);
        const Game before = game;
        sendKeyDown(*frame->Canvas, c.key, c.modifiers);
        const Game expected = expectedAfter(before, c.effect);
        if (c.effect == Effect::DROP) {
            EXPECT_TRUE(sameBoard(game, expected)) << "the next piece is dealt at random";
        } else {
            EXPECT_TRUE(sameState(game, expected));
        }
        // The comparison above would also pass if both the key and the expected action changed
        // nothing; this rules that out.
        if (c.effect != Effect::NONE) {
            EXPECT_FALSE(sameState(game, before));
        }
    }
    // The drop ends where the T rests on the floor, locked into the board.
    setUpFreeT(game);
    sendKeyDown(*frame->Canvas, WXK_DOWN);
    // The T keeps its column while it falls: with pieceX at 7, three cells stand in column 6 from
    // the floor, row 0, and the fourth sticks out into column 7 at row 1.
    EXPECT_EQ(game.cellAt(6, 0), 3);
    EXPECT_EQ(game.cellAt(6, 1), 3);
    EXPECT_EQ(game.cellAt(6, 2), 3);
    EXPECT_EQ(game.cellAt(7, 1), 3);
    EXPECT_EQ(occupiedCells(game), 4);
    EXPECT_EQ(game.pieceX, SPAWN_X);
    EXPECT_EQ(game.pieceY, SPAWN_Y);
}

TEST_F(FrameFixture, SidewaysMovesStopAtTheWalls)
{
    // The limits are values of pieceX, not of the outermost cell. The bar fills column x alone and
    // reaches 0 and 14; the T also fills x - 1 and stops at 1; the skew also fills x + 1 and stops
    // at 13.
    const struct {
        const char* name;
        int shape;
        int leftmost;
        int rightmost;
    } cases[] = {
        {"upright bar", BAR, 0, 14},
        {"T", T, 1, 14},
        {"S skew", S_SKEW, 0, 13},
        {"square", SQUARE, 1, 14},
    };
    Game& game = frame->Game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.clearBoard();
        placePiece(game, c.shape, SPAWN_X, 20);
        // One press per column, 15 in all, is more than the way across: the bar needs 7 steps from
        // the spawn column to the left wall and 14 from there to the right one. The presses left
        // over must be refused at the wall.
        for (int press = 0; press < BOARD_WIDTH; ++press)
            sendKeyDown(*frame->Canvas, WXK_LEFT);
        EXPECT_EQ(game.pieceX, c.leftmost);
        for (int press = 0; press < BOARD_WIDTH; ++press)
            sendKeyDown(*frame->Canvas, WXK_RIGHT);
        EXPECT_EQ(game.pieceX, c.rightmost);
        EXPECT_EQ(game.pieceY, 20);
    }
}

TEST_F(FrameFixture, MovesAndTurnsWithoutRoomAreRefused)
{
    // The upright bar stands in column x, rows y - 2 to y + 1; turned, it
    // would lie in row y, columns x - 1 to x + 2.
    const struct {
        const char* name;
        int x;
        int blockX;  // -1: no block
        int blockY;
        int key;
    } cases[] = {
        {"left at the wall", 0, -1, 0, WXK_LEFT},     {"right at the wall", 14, -1, 0, WXK_RIGHT},
        {"left next to a block", 5, 4, 11, WXK_LEFT}, {"right next to a block", 5, 6, 8, WXK_RIGHT},
        {"turn at the left wall", 0, -1, 0, WXK_UP},  {"turn at the right wall", 13, -1, 0, WXK_UP},
        {"turn into a block", 5, 7, 10, WXK_UP},
    };
    Game& game = frame->Game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.clearBoard();
        // With y = 10 the bar fills rows 8 to 11, so the blocks at (4, 11) and (6, 8) stand beside
        // just its top or bottom cell, and one cell must be enough to refuse a move. Turned at x =
        // 13 it would need column 15, past the last one; turned at x = 5 it would need columns 4
        // to 7 and hit the block at (7, 10).
        placePiece(game, BAR, c.x, 10);
        if (c.blockX >= 0)
            game.setCell(c.blockX, c.blockY, 4);
        const Game before = game;
        sendKeyDown(*frame->Canvas, c.key);
        EXPECT_TRUE(sameState(game, before));
    }
}

TEST_F(FrameFixture, KeyDownOnTheFrameItselfDoesNothing)
{
    // The free T has room for each arrow's action, so an unchanged state means that the frame
    // ignored the keys, not that the moves were refused.
    setUpFreeT(frame->Game);
    const Game before = frame->Game;
    for (const int key : {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, WXK_SPACE})
        sendKeyDown(*frame, key);
    EXPECT_TRUE(sameState(frame->Game, before));
}

TEST(CanvasKeys, DoNothingUntilTheCanvasIsGivenItsGame)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    auto* canvas = new CanvasOpenGL(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 300));
    ASSERT_EQ(canvas->GamePtr, nullptr);
    for (const int key : {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN})
        sendKeyDown(*canvas, key);

    Game game;
    setUpFreeT(game);
    canvas->GamePtr = &game;
    sendKeyDown(*canvas, WXK_LEFT);
    EXPECT_EQ(game.pieceX, SPAWN_X - 1);

    // Destroy puts off deleting a top-level window until idle time. The idle pass lets the frame
    // and its canvas go while the local game, which the canvas points to, still exists.
    parent->Destroy();
    processIdle();
}

namespace {

// Real key presses and mouse clicks through the X server, into the shown
// frame. The game clock is stopped so that nothing but the input moves the
// piece.
class RealInputFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(showFrame());
        frame->GameTimer->Stop();
        setUpFreeT(frame->Game);
    }

    // Sends the key, then runs the event loop until the game differs from the copy; answers false
    // if that takes more than a second. For a key that should do nothing, use pressChangesNothing.
    bool press(int key, int modifiers = wxMOD_NONE)
    {
        const Game before = frame->Game;
        input.Char(key, modifiers);
        return runEventLoopUntil([&] { return !sameState(frame->Game, before); }, 1s);
    }

    // Presses a key and lets the toolkit deliver it; answers whether the
    // game stayed as it was.
    bool pressChangesNothing(int key, int modifiers = wxMOD_NONE)
    {
        const Game before = frame->Game;
        input.Char(key, modifiers);
        // With no change to wait for, the loop runs for a fixed time; comparing at once would come
        // before the key was delivered.
        runEventLoopFor(150ms);
        return sameState(frame->Game, before);
    }

    // The simulator moves the pointer in screen coordinates, hence the conversion from the
    // window's own. Nothing here waits for the click to take effect: the caller must run the event
    // loop.
    void click(wxWindow& window, const wxPoint& at)
    {
        input.MouseMove(window.ClientToScreen(at));
        input.MouseClick();
    }

    void clickCentre(wxWindow& window)
    {
        const wxSize size = window.GetClientSize();
        click(window, wxPoint(size.x / 2, size.y / 2));
    }

    bool canvasHasFocus() const { return wxWindow::FindFocus() == frame->Canvas; }

    static wxString focusedWindowName()
    {
        const wxWindow* focused = wxWindow::FindFocus();
        return focused ? focused->GetName() : wxString("no window");
    }

    // Lets the toolkit finish with the last input; answers whether the
    // canvas kept the focus meanwhile.
    bool focusStaysOnCanvas()
    {
        // The wait is for the focus to leave, so running out of time is the good outcome and a
        // pass takes the full 150 ms.
        return !runEventLoopUntil([this] { return !canvasHasFocus(); }, 150ms);
    }

    // GTK draws the spin button's arrows side by side: down, then up.
    wxPoint spinArrow(bool up) const
    {
        // Aims at the middle of each half: in a button 80 wide, x = 20 is down and x = 60 is up.
        const wxSize size = frame->WxSpinButton1->GetClientSize();
        return wxPoint(up ? size.x * 3 / 4 : size.x / 4, size.y / 2);
    }

    wxUIActionSimulator input;
};

}  // namespace

// Every key ends in the view's handler: one left to the toolkit would move
// the focus to the controls beside the view (GTK does so on a plain right
// arrow), and the keys after it would no longer steer the piece.
TEST_F(RealInputFixture, ArrowKeysSteerThePieceFromTheStartAndKeepTheFocusOnTheView)
{
    // The presses build on one another, so their order matters: the T goes from column 7 to 6, 7,
    // 8, 7 and 8, turns and drops, and the last press moves the piece dealt after it.
    const struct {
        const char* name;
        int key;
        int modifiers;
        Effect effect;
    } presses[] = {
        {"left", WXK_LEFT, wxMOD_NONE, Effect::LEFT},
        {"right", WXK_RIGHT, wxMOD_NONE, Effect::RIGHT},
        {"right again", WXK_RIGHT, wxMOD_NONE, Effect::RIGHT},
        {"shift+left", WXK_LEFT, wxMOD_SHIFT, Effect::LEFT},
        {"shift+right", WXK_RIGHT, wxMOD_SHIFT, Effect::RIGHT},
        {"up", WXK_UP, wxMOD_NONE, Effect::TURN},
        {"down", WXK_DOWN, wxMOD_NONE, Effect::DROP},
        {"space", WXK_SPACE, wxMOD_NONE, Effect::NONE},
        {"tab", WXK_TAB, wxMOD_NONE, Effect::NONE},
        {"right after the others", WXK_RIGHT, wxMOD_NONE, Effect::RIGHT},
    };
    EXPECT_TRUE(canvasHasFocus());
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        const Game before = frame->Game;
        const Game expected = expectedAfter(before, p.effect);
        if (p.effect == Effect::NONE) {
            EXPECT_TRUE(pressChangesNothing(p.key, p.modifiers));
        } else {
            ASSERT_TRUE(press(p.key, p.modifiers));
            if (p.effect == Effect::DROP) {
                EXPECT_TRUE(sameBoard(frame->Game, expected))
                    << "the next piece is dealt at random";
                EXPECT_EQ(occupiedCells(frame->Game), 4);
            } else {
                EXPECT_TRUE(sameState(frame->Game, expected));
            }
        }
        ASSERT_TRUE(focusStaysOnCanvas()) << "the focus went to " << focusedWindowName();
    }
}

TEST_F(RealInputFixture, RestartClickGivesTheKeysBackToTheCanvas)
{
    // Gives the restart something to clear; on the empty board from SetUp, the wait for no
    // occupied cells would end before the click was handled.
    frame->Game.setCell(0, 0, 3);
    frame->WxButton1->SetFocus();
    ASSERT_TRUE(runEventLoopUntil([this] { return !canvasHasFocus(); }, 1s));

    clickCentre(*frame->WxButton1);
    ASSERT_TRUE(runEventLoopUntil([this] { return occupiedCells(frame->Game) == 0; }, 1s));
    EXPECT_TRUE(canvasHasFocus());
    ASSERT_TRUE(press(WXK_RIGHT));
    EXPECT_EQ(frame->Game.pieceX, SPAWN_X + 1);
}

TEST_F(RealInputFixture, SpinArrowClicksStepTheClockOncePerClick)
{
    const struct {
        bool up;
        // Each period follows from the one before, cut to a whole number: up takes 512 x 0.8 =
        // 409.6 to 409, down takes 409 x 1.2 = 490.8 to 490. A step down therefore does not undo a
        // step up.
        int32_t period;
    } clicks[] = {{true, 640}, {true, 512}, {true, 409}, {false, 490}, {false, 588}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.period);
        click(*frame->WxSpinButton1, spinArrow(c.up));
        ASSERT_TRUE(runEventLoopUntil([&] { return frame->GamePeriod == c.period; }, 1s))
            << frame->GamePeriod;
        // SetUp stopped the clock, so a running timer shows that the click started it again.
        EXPECT_TRUE(frame->GameTimer->IsRunning());
        // The button's own value reads 50 after clicks either way; the speed is kept in
        // GamePeriod.
        EXPECT_EQ(frame->WxSpinButton1->GetValue(), 50);
    }
}

// The spin button never takes the focus: after a click on it the arrow keys
// still steer the piece and do not step the clock, and a click on the view
// keeps them there.
TEST_F(RealInputFixture, AfterASpinClickTheKeysStillSteerThePiece)
{
    click(*frame->WxSpinButton1, spinArrow(true));
    ASSERT_TRUE(runEventLoopUntil([this] { return frame->GamePeriod == 640; }, 1s));
    EXPECT_TRUE(canvasHasFocus());
    ASSERT_TRUE(press(WXK_LEFT));
    EXPECT_EQ(frame->Game.pieceX, SPAWN_X - 1);
    for (const int key : {WXK_UP, WXK_DOWN}) {
        input.Char(key);
        runEventLoopFor(150ms);
        EXPECT_EQ(frame->GamePeriod, 640) << "after key " << key;
    }

    clickCentre(*frame->Canvas);
    ASSERT_TRUE(runEventLoopUntil([this] { return canvasHasFocus(); }, 1s));
    ASSERT_TRUE(press(WXK_RIGHT));
    EXPECT_EQ(frame->GamePeriod, 640);
}
