#include "tests/harness/EventLog.h"
#include "tests/harness/FrameFixture.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

using namespace std::chrono_literals;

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

}  // namespace

TEST_F(FrameFixture, EveryCloseRequestShowsTheNoticeThenDeletesTheFrameAtIdle)
{
    const CloseRequest requests[] = {
        {"Close()", false, closeAsked},
        {"Close(true)", false, closeForced},
        {"close button", true, closeFromTheWindowManagerPath},
    };
    for (const CloseRequest& c : requests) {
        SCOPED_TRACE(c.name);
        if (!frame)
            FrameFixture::SetUp();
        if (c.shown) {
            ASSERT_TRUE(showFrame());
        }
        wxWeakRef<OpenglFrm> closing(frame);
        frame = nullptr;
        log.clear();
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
