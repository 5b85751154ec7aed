// The render clock's pace when frames are slow, and an iconified window's
// ticks: on a real window under the window manager, with every buffer swap
// counted (and, where a test says so, made slow) on its way to the renderer.
#include "tests/harness/EventLog.h"
#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/LaidOutView.h"
#include "tests/harness/SwapWatch.h"

#include "app/CanvasOpenGL.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto RENDER_PERIOD = 10ms;

// Longer than the render period, so that every frame that is drawn outlasts it.
constexpr auto SLOW_SWAP = 15ms;

bool clockRepeatsAtItsPeriod(const OpenglFrm& frame)
{
    return frame.RenderTimer->IsRunning() && !frame.RenderTimer->IsOneShot() &&
           frame.RenderTimer->GetInterval() == RENDER_PERIOD.count();
}

// Pixels in which two RGB pictures differ; all of them when the sizes differ.
size_t differingPixels(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other)
{
    if (one.size() != other.size())
        return std::max(one.size(), other.size()) / 3;
    size_t differing = 0;
    for (size_t at = 0; at + 2 < one.size(); at += 3)
        differing += !std::equal(one.begin() + at, one.begin() + at + 3, other.begin() + at);
    return differing;
}

class PaceFixture : public FrameFixture {
protected:
    void TearDown() override
    {
        swapwatch::delayEachSwap(0ms);
        swapwatch::keepPictures(false);
        FrameFixture::TearDown();
    }

    bool iconize(bool iconized)
    {
        frame->Iconize(iconized);
        return runEventLoopUntil([this, iconized] { return frame->IsIconized() == iconized; }, 5s);
    }

    // Runs the event loop until the render clock has ticked that many more times.
    bool runRenderTicks(int ticks)
    {
        const int32_t until = frame->FrameCount + ticks;
        return runEventLoopUntil([this, until] { return frame->FrameCount >= until; }, 5s);
    }

    void fillBoard()
    {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            for (int y = 0; y < BOARD_HEIGHT; ++y)
                frame->Game.setCell(x, y, static_cast<int16_t>(1 + (x + y) % 5));
        }
    }
};

}  // namespace

TEST_F(PaceFixture, IconizedFrameCountsItsTicksAndDrawsNothingWhileTheGameGoesOn)
{
    ASSERT_TRUE(showFrame());
    const uint64_t swapsShown = swapwatch::count();
    const int32_t ticksShown = frame->FrameCount;
    ASSERT_TRUE(runRenderTicks(5));
    EXPECT_EQ(swapwatch::count() - swapsShown,
              static_cast<uint64_t>(frame->FrameCount - ticksShown))
        << "shown, every render tick draws";

    ASSERT_TRUE(iconize(true));
    const uint64_t swaps = swapwatch::count();
    const int32_t ticks = frame->FrameCount;
    const int fallingAt = frame->Game.pieceY;
    EventLog events;
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return frame->FrameCount >= ticks + 20 && frame->Game.pieceY < fallingAt; }, 5s))
        << "iconified, the render ticks and the game clock go on";
    sendRenderTick(*frame);

    EXPECT_EQ(swapwatch::count(), swaps);
    EXPECT_EQ(frame->FrameCount - ticks, events.count(wxEVT_TIMER, ID_RENDERTIMER));
    EXPECT_TRUE(frame->RenderTimer->IsRunning());
    EXPECT_TRUE(frame->IsIconized());
}

TEST_F(PaceFixture, RestoredFrameShowsTheCurrentBoardFromItsFirstTick)
{
    ASSERT_TRUE(showFrame());
    // The board changes only where this test says.
    frame->GameTimer->Stop();
    swapwatch::keepPictures(true);
    ASSERT_TRUE(runRenderTicks(2));
    const std::vector<uint8_t> beforeIconized = swapwatch::lastPicture();
    ASSERT_FALSE(beforeIconized.empty());

    ASSERT_TRUE(iconize(true));
    fillBoard();
    ASSERT_TRUE(runRenderTicks(5));
    ASSERT_TRUE(iconize(false));
    const uint64_t swaps = swapwatch::count();
    const int32_t ticks = frame->FrameCount;
    ASSERT_TRUE(runRenderTicks(1));
    const std::vector<uint8_t> firstRestored = swapwatch::lastPicture();
    EXPECT_EQ(swapwatch::count() - swaps, static_cast<uint64_t>(frame->FrameCount - ticks))
        << "restored, every render tick draws again";
    ASSERT_TRUE(runRenderTicks(1));
    EXPECT_EQ(differingPixels(firstRestored, swapwatch::lastPicture()), 0u)
        << "the first tick after the restore shows what the next one does";
    EXPECT_GT(differingPixels(firstRestored, beforeIconized), beforeIconized.size() / 3 / 10)
        << "the board filled while iconified shows at the first tick after the restore";
}

TEST_F(PaceFixture, SlowFramesLeaveTheToolkitItsLayoutPaintingAndDeletion)
{
    swapwatch::delayEachSwap(SLOW_SWAP);
    ASSERT_TRUE(showFrame());
    EXPECT_TRUE(
        runEventLoopUntil([this] { return viewLaidOutOnTheServer(*frame, *frame->Canvas); }, 5s))
        << "the view never takes its place on the screen";
    const uint64_t swaps = swapwatch::count();
    ASSERT_TRUE(runRenderTicks(3));
    ASSERT_GE(swapwatch::count() - swaps, 3u) << "the slow frames are drawn";

    const wxSize client = frame->GetClientSize();
    frame->SetSize(frame->GetSize() - wxSize(300, 200));
    EXPECT_TRUE(runEventLoopUntil(
        [&] {
            return frame->GetClientSize() != client &&
                   viewLaidOutOnTheServer(*frame, *frame->Canvas);
        },
        5s))
        << "the resized frame is never laid out again";

    int paints = 0;
    GdkFrameClock* const clock = gtk_widget_get_frame_clock(frame->GetHandle());
    const gulong painting = g_signal_connect_swapped(
        clock, "paint", G_CALLBACK(+[](int* count) { ++*count; }), &paints);
    gtk_widget_queue_draw(frame->GetHandle());
    EXPECT_TRUE(runEventLoopUntil([&] { return paints > 0; }, 5s)) << "GTK never paints";
    g_signal_handler_disconnect(clock, painting);

    wxWeakRef<OpenglFrm> closing(frame);
    frame = nullptr;
    closing->Close();
    EXPECT_TRUE(runEventLoopUntil([&] { return closing.get() == nullptr; }, 5s))
        << "the closed frame is never deleted";
    ASSERT_EQ(log.boxes().size(), 2u);
    EXPECT_EQ(log.boxes()[1].message, "close!");
}

namespace {

// Keeps, in the order they come, the render ticks, the idle times that reach
// the frame, and every wait of the main loop for something to do, with the
// timeout the loop gave it: 0 when it only looked, more when it slept until
// a timer was due. The order of these tells whether the loop slept between
// two ticks, free of how long anything took.
//
// Of each tick it also keeps how long the loop took from the tick's event
// to its next wait, which is at least as long as the frame's own handler
// took, and how the render clock stood then.
class LoopLog : public wxEventFilter {
public:
    struct Tick {
        std::chrono::milliseconds took{0};
        // How the clock stood right after the tick.
        bool clockRepeating = false;

        bool fitThePeriod() const { return took < RENDER_PERIOD; }
    };

    struct Gap {
        Tick after;
        bool idle = false;
        int longestWaitMs = 0;  // INT_MAX: a wait without a timeout
    };

    explicit LoopLog(const OpenglFrm* watched)
        : frame(watched),
          realPoll(g_main_context_get_poll_func(nullptr))
    {
        active = this;
        wxEvtHandler::AddFilter(this);
        g_main_context_set_poll_func(nullptr, &LoopLog::poll);
    }

    ~LoopLog() override
    {
        g_main_context_set_poll_func(nullptr, realPoll);
        wxEvtHandler::RemoveFilter(this);
        active = nullptr;
    }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_TIMER && event.GetId() == ID_RENDERTIMER) {
            entries.push_back("tick");
            tickStarted = std::chrono::steady_clock::now();
            inTick = true;
        } else if (type == wxEVT_IDLE && event.GetEventObject() == frame) {
            entries.push_back("idle");
        }
        return Event_Skip;
    }

    // What came between each render tick and the next.
    std::vector<Gap> gapsBetweenTicks() const
    {
        std::vector<Gap> gaps;
        size_t tick = 0;
        Gap gap;
        for (const std::string& entry : entries) {
            if (entry == "tick") {
                if (tick > 0)
                    gaps.push_back(gap);
                gap = Gap();
                if (tick < ticks.size())
                    gap.after = ticks[tick];
                ++tick;
            } else if (entry == "idle") {
                gap.idle = true;
            } else if (tick > 0) {
                const int timeout = std::stoi(entry.substr(5));
                gap.longestWaitMs = std::max(gap.longestWaitMs, timeout < 0 ? INT_MAX : timeout);
            }
        }
        return gaps;
    }

    long ticksThatFitThePeriod() const
    {
        return std::count_if(ticks.begin(), ticks.end(),
                             [](const Tick& tick) { return tick.fitThePeriod(); });
    }

    // The log, each tick followed by the milliseconds the loop took for it,
    // and by "not-repeating" where it left the clock not repeating at its
    // period.
    std::string sequence() const
    {
        std::string text;
        size_t tick = 0;
        for (const std::string& entry : entries) {
            text += entry + ' ';
            if (entry != "tick" || tick >= ticks.size())
                continue;
            text += std::to_string(ticks[tick].took.count()) + "ms ";
            if (!ticks[tick].clockRepeating)
                text += "not-repeating ";
            ++tick;
        }
        return text;
    }

private:
    static gint poll(GPollFD* fds, guint count, gint timeout)
    {
        active->endTick();
        active->entries.push_back("wait " + std::to_string(timeout));
        return active->realPoll(fds, count, timeout);
    }

    void endTick()
    {
        if (!inTick)
            return;
        inTick = false;
        Tick tick;
        tick.took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - tickStarted);
        tick.clockRepeating = clockRepeatsAtItsPeriod(*frame);
        ticks.push_back(tick);
    }

    static LoopLog* active;
    const OpenglFrm* frame;
    GPollFunc realPoll;
    std::vector<std::string> entries;
    bool inTick = false;
    std::chrono::steady_clock::time_point tickStarted;
    std::vector<Tick> ticks;
};

LoopLog* LoopLog::active = nullptr;

}  // namespace

TEST_F(PaceFixture, AfterASlowFrameTheNextTickComesAtTheIdleTimeWithoutWaitingForATimer)
{
    swapwatch::delayEachSwap(SLOW_SWAP);
    ASSERT_TRUE(showFrame());
    std::vector<LoopLog::Gap> gaps;
    std::string sequence;
    {
        LoopLog loop(frame);
        ASSERT_TRUE(runRenderTicks(12));
        gaps = loop.gapsBetweenTicks();
        sequence = loop.sequence();
    }
    ASSERT_GE(gaps.size(), 10u) << sequence;
    const auto withoutIdle =
        std::count_if(gaps.begin(), gaps.end(), [](const LoopLog::Gap& gap) { return !gap.idle; });
    const auto withSleep = std::count_if(
        gaps.begin(), gaps.end(), [](const LoopLog::Gap& gap) { return gap.longestWaitMs > 0; });
    EXPECT_EQ(withoutIdle, 0) << "ticks with no idle time for the toolkit in between: " << sequence;
    EXPECT_EQ(withSleep, 0) << "ticks between which the loop slept, waiting for a timer: "
                            << sequence;
}

TEST_F(PaceFixture, OnceFramesFitThePeriodAgainTheClockRepeatsAtItsPeriod)
{
    swapwatch::delayEachSwap(SLOW_SWAP);
    ASSERT_TRUE(showFrame());
    ASSERT_TRUE(runRenderTicks(5));
    swapwatch::delayEachSwap(0ms);

    std::vector<LoopLog::Gap> gaps;
    std::string sequence;
    {
        LoopLog loop(frame);
        // How long a frame takes is the machine's: on a busy one, or under
        // a sanitizer, many still outlast the period. The ticks that fit it
        // are the ones judged.
        const bool someFit =
            runEventLoopUntil([&loop] { return loop.ticksThatFitThePeriod() >= 5; }, 20s);
        gaps = loop.gapsBetweenTicks();
        sequence = loop.sequence();
        ASSERT_TRUE(someFit) << loop.ticksThatFitThePeriod() << " of " << gaps.size() + 1
                             << " ticks in 20 s fit the period, too few to judge: " << sequence;
    }
    const auto waitingForIdle =
        std::count_if(gaps.begin(), gaps.end(), [](const LoopLog::Gap& gap) {
            return gap.after.fitThePeriod() && !gap.after.clockRepeating;
        });
    EXPECT_EQ(waitingForIdle, 0) << "ticks that fit the period but left the clock waiting for "
                                    "idle time: "
                                 << sequence;
}
