#include "tests/harness/EventLog.h"
#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/LaidOutView.h"
#include "tests/harness/SwapWatch.h"
#include "tests/harness/WxPrinters.h"

#include "app/CanvasOpenGL.h"
#include "app/ViewLayout.h"
#include "game/Game.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <GL/gl.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// GTK cannot give a window no height at all and says so when asked; the
// layout must still cope with the client size the toolkit then reports.
class ToolkitComplaints {
public:
    ToolkitComplaints()
        : handler(g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, keep, &messages))
    {
    }
    ~ToolkitComplaints() { g_log_remove_handler("Gtk", handler); }

    const std::vector<std::string>& all() const { return messages; }

private:
    static void keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer messages)
    {
        static_cast<std::vector<std::string>*>(messages)->push_back(message);
    }

    std::vector<std::string> messages;
    guint handler;
};

struct Layout {
    wxSize client;
    wxSize canvas;
    wxRect label;
    wxPoint button;
    int spinX;
    int spinY;
    wxSize viewport;
    double aspect;  // 0: not looked at
};

class LayoutFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(showFrame());
    }

    // Asks for the client size and sees that the frame's size handler gets
    // it: the toolkit sends the event while resizing; should it not, the
    // event comes as the toolkit would send it.
    void resizeClient(const wxSize& client)
    {
        EventLog events;
        frame->SetClientSize(client);
        ASSERT_EQ(frame->GetClientSize(), client);
        if (events.count(wxEVT_SIZE, frame->GetId()) == 0)
            sendSizeEvent(*frame);
    }

    // The client size the X server holds: the window manager's answer to the
    // last request, which the toolkit's own account shows before it comes.
    wxSize clientSizeOnDisplay() const
    {
        int width = 0;
        int height = 0;
        gdk_window_get_geometry(gtk_widget_get_window(frame->GetHandle()), nullptr, nullptr, &width,
                                &height);
        return {width, height};
    }

    // Runs the event loop until the window manager has given the window the
    // client size asked for and the toolkit has laid it out for that size. A
    // limit only: a busy window manager answers late.
    bool waitForTheWindowManager(const wxSize& client)
    {
        const wxSize canvas(static_cast<int>(0.9 * client.GetWidth()), client.GetHeight());
        return runEventLoopUntil(
            [&] {
                return clientSizeOnDisplay() == client && frame->GetClientSize() == client &&
                       frame->Canvas->GetSize() == canvas;
            },
            20s);
    }

    void expectLayout(const Layout& layout)
    {
        EXPECT_EQ(frame->Canvas->GetRect(), wxRect(wxPoint(0, 0), layout.canvas));
        EXPECT_EQ(frame->NbLine->GetRect(), layout.label);
        EXPECT_EQ(frame->WxButton1->GetRect(), wxRect(layout.button, wxSize(46, 37)));

        const wxRect spin = frame->WxSpinButton1->GetRect();
        EXPECT_EQ(spin.x, layout.spinX);
        EXPECT_EQ(spin.y, layout.spinY);
        const wxSize best = frame->WxSpinButton1->GetBestSize();
        EXPECT_GE(spin.width, std::max(30, best.x));
        EXPECT_GE(spin.height, std::max(40, best.y));

        // A view without area is off the display, with nothing to draw and no
        // viewport to set (NoAreaFixture).
        if (layout.canvas.x == 0 || layout.canvas.y == 0) {
            EXPECT_FALSE(frame->Canvas->IsShown());
            return;
        }
        ASSERT_TRUE(frame->Canvas->MakeCurrent());
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(wxRect(viewport[0], viewport[1], viewport[2], viewport[3]),
                  wxRect(wxPoint(0, 0), layout.viewport));
        if (layout.aspect > 0) {
            GLfloat projection[16] = {};
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            EXPECT_NEAR(projection[5] / projection[0], layout.aspect, layout.aspect * 1e-5);
        }
    }
};

}  // namespace

TEST_F(LayoutFixture, ViewAndControlsFollowTheClientSize)
{
    const Layout full{{1246, 676}, {1121, 676}, {1146, 67, 996, 40}, {1146, 270},
                      1146,        473,         {1121, 676},         1121.4 / 676};
    const struct {
        Layout layout;
        bool realizable;  // by a real window, not only in the toolkit's account
    } steps[] = {
        {full, true},
        {{{1000, 600}, {900, 600}, {920, 60, 800, 40}, {920, 240}, 920, 420, {900, 600}, 1.5},
         true},
        // 0.7 x 700 is 490, though the nearest double to 0.7 makes it 489.99...
        {{{1000, 700}, {900, 700}, {920, 70, 800, 40}, {920, 280}, 920, 490, {900, 700}, 9.0 / 7},
         true},
        {{{1, 600}, {0, 600}, {0, 60, 0, 40}, {0, 240}, 0, 420, {0, 0}, 0}, true},
        {full, true},
        {{{1000, 0}, {900, 0}, {920, 0, 800, 40}, {920, 0}, 920, 0, {0, 0}, 0}, false},
        {full, true},
    };
    for (const auto& step : steps) {
        const Layout& layout = step.layout;
        SCOPED_TRACE(std::to_string(layout.client.x) + " x " + std::to_string(layout.client.y));
        {
            ToolkitComplaints complaints;
            resizeClient(layout.client);
            for (const std::string& message : complaints.all())
                EXPECT_NE(message.find("gtk_window_resize"), std::string::npos) << message;
            EXPECT_EQ(complaints.all().empty(), step.realizable);
        }
        expectLayout(layout);
        if (step.realizable) {
            EXPECT_TRUE(waitForTheWindowManager(layout.client))
                << "the window manager's answer: " << testing::PrintToString(clientSizeOnDisplay())
                << " on the display, " << testing::PrintToString(frame->GetClientSize())
                << " for the toolkit";
            const wxRect label = frame->NbLine->GetRect();
            EXPECT_EQ(label.GetPosition(), layout.label.GetPosition());
            EXPECT_EQ(frame->Canvas->GetRect(), wxRect(wxPoint(0, 0), layout.canvas));
        }
    }
}

TEST_F(LayoutFixture, SizeEventBeforeTheViewExistsTouchesNothing)
{
    resizeClient(wxSize(1246, 676));
    const wxRect canvas = frame->Canvas->GetRect();
    const wxRect label = frame->NbLine->GetRect();
    const wxRect button = frame->WxButton1->GetRect();
    const wxRect spin = frame->WxSpinButton1->GetRect();

    // As while the constructor is still building the window.
    CanvasOpenGL* const view = frame->Canvas;
    frame->Canvas = nullptr;
    resizeClient(wxSize(1000, 600));
    sendSizeEvent(*frame);
    frame->Canvas = view;

    EXPECT_EQ(frame->Canvas->GetRect(), canvas);
    EXPECT_EQ(frame->NbLine->GetRect(), label);
    EXPECT_EQ(frame->WxButton1->GetRect(), button);
    EXPECT_EQ(frame->WxSpinButton1->GetRect(), spin);

    sendSizeEvent(*frame);
    EXPECT_EQ(frame->Canvas->GetSize(), wxSize(900, 600));
}

// The layout's width for the label holds until the next game tick, which
// fits the label to its text at the place the layout gave it.
TEST_F(LayoutFixture, LabelFitsItsTextAtTheNextTickWhenTheTextChanges)
{
    resizeClient(wxSize(1246, 676));
    ASSERT_EQ(frame->NbLine->GetSize(), wxSize(996, 40));
    frame->Game.lines = 3;
    sendGameTick(*frame);
    EXPECT_EQ(frame->NbLine->GetLabel(), "Level 1 Line: 3");
    EXPECT_EQ(frame->NbLine->GetPosition(), wxPoint(1146, 67));
    EXPECT_EQ(frame->NbLine->GetSize(), frame->NbLine->GetBestSize());
    EXPECT_LT(frame->NbLine->GetSize().x, 996);
}

// GTK's SetLabel does nothing for the text the label already shows, so the
// tick refits the label itself.
TEST_F(LayoutFixture, LabelFitsItsTextAtTheNextTickWhenTheTextStaysTheSame)
{
    sendGameTick(*frame);
    const wxString text = frame->NbLine->GetLabel();
    resizeClient(wxSize(1246, 676));
    ASSERT_EQ(frame->NbLine->GetSize(), wxSize(996, 40));
    sendGameTick(*frame);
    ASSERT_EQ(frame->NbLine->GetLabel(), text);
    EXPECT_EQ(frame->NbLine->GetPosition(), wxPoint(1146, 67));
    EXPECT_EQ(frame->NbLine->GetSize(), frame->NbLine->GetBestSize());
}

namespace {

// The view's window as the display has it: the size of the X window, and
// whether any of it can be seen.
struct ViewOnDisplay {
    wxSize size;
    bool viewable;
};

ViewOnDisplay viewOnDisplay(CanvasOpenGL& canvas)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(wxGetX11Display(), canvas.GetXWindow(), &attributes);
    return {{attributes.width, attributes.height}, attributes.map_state == IsViewable};
}

// Sizes of the client area for which the layout leaves the view no area.
class NoAreaFixture : public LayoutFixture, public testing::WithParamInterface<wxSize> {
protected:
    // Render ticks for a while, as the clock gives them, and the swaps they made.
    uint64_t swapsOver(std::chrono::milliseconds duration)
    {
        const uint64_t before = swapwatch::count();
        sendRenderTick(*frame);
        runEventLoopFor(duration);
        return swapwatch::count() - before;
    }
};

}  // namespace

// GTK gives no window a size of nothing; a view left at its old size goes
// on being drawn, at any size it once had, in a window nobody can see.
TEST_P(NoAreaFixture, ViewWithoutAreaLeavesTheDisplayDrawsNothingAndComesBack)
{
    const wxSize normal(1246, 676);
    resizeClient(normal);
    ASSERT_TRUE(waitForTheWindowManager(normal));
    ASSERT_EQ(wxWindow::FindFocus(), frame->Canvas);
    ASSERT_GT(swapsOver(100ms), 0u);

    {
        ToolkitComplaints complaints;
        resizeClient(GetParam());
    }
    const auto goneFromTheDisplay = [this] {
        const ViewOnDisplay view = viewOnDisplay(*frame->Canvas);
        return !view.viewable && view.size.x <= 1 && view.size.y <= 1;
    };
    EXPECT_TRUE(runEventLoopUntil(goneFromTheDisplay, 20s))
        << "the view's window is " << testing::PrintToString(viewOnDisplay(*frame->Canvas).size)
        << (viewOnDisplay(*frame->Canvas).viewable ? ", viewable" : ", not viewable");
    EXPECT_EQ(swapsOver(150ms), 0u);

    resizeClient(normal);
    ASSERT_TRUE(waitForTheWindowManager(normal));
    EXPECT_TRUE(runEventLoopUntil(
        [this] {
            const ViewOnDisplay back = viewOnDisplay(*frame->Canvas);
            return back.viewable && back.size == wxSize(1121, 676);
        },
        20s))
        << "the view's window is " << testing::PrintToString(viewOnDisplay(*frame->Canvas).size);
    swapwatch::keepPictures(true);
    EXPECT_GT(swapsOver(100ms), 0u);
    swapwatch::keepPictures(false);
    const std::vector<uint8_t> picture = swapwatch::lastPicture();
    ASSERT_EQ(picture.size(), 1121u * 676u * 3u) << "the viewport does not cover the view";
    bool oneColour = true;
    for (size_t p = 3; p < picture.size() && oneColour; p += 3)
        oneColour = std::equal(picture.begin(), picture.begin() + 3, picture.begin() + p);
    EXPECT_FALSE(oneColour) << "the view shows one flat colour, not the board";
    EXPECT_EQ(wxWindow::FindFocus(), frame->Canvas) << "the arrow keys no longer reach the view";
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, NoAreaFixture, testing::Values(wxSize(1, 1), wxSize(1, 600)),
                         [](const testing::TestParamInfo<wxSize>& size) {
                             return std::to_string(size.param.x) + "x" +
                                    std::to_string(size.param.y);
                         });

// The view hidden by the first size without area no longer has the focus
// at the second: what it had before the first must still bring it back.
TEST_F(LayoutFixture, AfterTwoSizesWithoutAreaInARowTheViewComesBackWithTheKeyboardFocus)
{
    const wxSize normal(1246, 676);
    resizeClient(normal);
    ASSERT_TRUE(waitForTheWindowManager(normal));
    ASSERT_EQ(wxWindow::FindFocus(), frame->Canvas);

    for (const wxSize& withoutArea : {wxSize(1, 600), wxSize(1, 1)}) {
        SCOPED_TRACE(std::to_string(withoutArea.x) + " x " + std::to_string(withoutArea.y));
        {
            ToolkitComplaints complaints;
            resizeClient(withoutArea);
        }
        EXPECT_FALSE(frame->Canvas->IsShown());
        EXPECT_TRUE(
            runEventLoopUntil([this] { return !viewOnDisplay(*frame->Canvas).viewable; }, 20s))
            << "the view's window is still viewable";
        // The toolkit moves the focus off the hidden view from the event loop;
        // while the view keeps it, the second size tests nothing.
        EXPECT_TRUE(
            runEventLoopUntil([this] { return wxWindow::FindFocus() != frame->Canvas; }, 20s))
            << "the hidden view keeps the focus";
    }

    resizeClient(normal);
    ASSERT_TRUE(waitForTheWindowManager(normal));
    EXPECT_TRUE(frame->Canvas->IsShown());
    EXPECT_EQ(wxWindow::FindFocus(), frame->Canvas) << "the arrow keys no longer reach the view";
}

namespace {

// The layout alone, in a frame that holds nothing but the view and lays it
// out from its size events: nothing else in the frame asks GTK to lay it
// out again, as the main window's controls do.
class LayoutAloneFixture : public testing::TestWithParam<wxSize> {
protected:
    const wxSize normal{1246, 676};

    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "layout alone", wxPoint(10, 10), wxDefaultSize);
        frame->SetClientSize(normal);
        canvas = new CanvasOpenGL(frame, wxID_ANY, wxDefaultPosition, normal);
        layout.emplace(*canvas, game);
        frame->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layout->fit(frame->GetClientSize()); });
        frame->Show();
    }

    void TearDown() override
    {
        frame->Destroy();
        processIdle();
    }

    // As the window manager resizes the window: the toolkit hears of the
    // new size while GTK lays the window out, when GTK takes no request to
    // lay it out again.
    void resizeFromTheDisplay(const wxSize& client)
    {
        gtk_window_resize(GTK_WINDOW(frame->GetHandle()), client.GetWidth(), client.GetHeight());
    }

    bool viewOnDisplayAt(const wxSize& client)
    {
        return runEventLoopUntil(
            [&] {
                return frame->GetClientSize() == client && viewLaidOutOnTheServer(*frame, *canvas);
            },
            20s);
    }

    wxFrame* frame = nullptr;
    CanvasOpenGL* canvas = nullptr;
    Game game;
    std::optional<ViewLayout> layout;
};

}  // namespace

TEST_P(LayoutAloneFixture, ViewComesBackOnTheDisplayAfterASizeWithoutArea)
{
    ASSERT_TRUE(viewOnDisplayAt(normal));
    {
        ToolkitComplaints complaints;
        resizeFromTheDisplay(GetParam());
    }
    ASSERT_TRUE(runEventLoopUntil([this] { return !viewOnDisplay(*canvas).viewable; }, 20s));

    resizeFromTheDisplay(normal);
    EXPECT_TRUE(viewOnDisplayAt(normal))
        << "the view's window is " << testing::PrintToString(viewOnDisplay(*canvas).size)
        << (viewOnDisplay(*canvas).viewable ? ", viewable" : ", not viewable");
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, LayoutAloneFixture,
                         testing::Values(wxSize(1, 1), wxSize(1, 600)),
                         [](const testing::TestParamInfo<wxSize>& size) {
                             return std::to_string(size.param.x) + "x" +
                                    std::to_string(size.param.y);
                         });
