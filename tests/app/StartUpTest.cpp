#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"
#include "tests/harness/LaidOutView.h"

#include "app/CanvasOpenGL.h"
#include "view/Scene.h"

#include <wx/button.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <GL/gl.h>
#include <gtk/gtk.h>

using namespace std::chrono_literals;

namespace {

// glGetString gives null when it fails, for instance with no context current. That becomes an
// empty string here, so a failure shows up in the caller's checks for empty text.
wxString glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? wxString(text) : wxString();
}

}  // namespace

TEST_F(FrameFixture, FrameAndControlsCarryTheirIdsAndNames)
{
    EXPECT_EQ(frame->GetId(), 1);
    EXPECT_EQ(frame->GetTitle(), "Blokka");
    EXPECT_EQ(frame->GetName(), wxFrameNameStr);

    const struct {
        wxWindow* window;
        int id;
        const char* name;
    } controls[] = {
        {frame->NbLine, ID_NBLINE, "NbLine"},
        {frame->WxSpinButton1, ID_WXSPINBUTTON1, "WxSpinButton1"},
        {frame->WxButton1, ID_WXBUTTON1, "WxButton1"},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        ASSERT_NE(control.window, nullptr);
        EXPECT_EQ(control.window->GetId(), control.id);
        EXPECT_EQ(control.window->GetName(), control.name);
        EXPECT_EQ(control.window->GetParent(), frame);
    }
    // The loop above compares against the constants and would pass whatever their values, so the
    // numbers themselves are pinned here.
    EXPECT_EQ(ID_NBLINE, 1005);
    EXPECT_EQ(ID_WXSPINBUTTON1, 1006);
    EXPECT_EQ(ID_WXBUTTON1, 1007);
    EXPECT_EQ(frame->WxButton1->GetLabel(), "Restart");

    ASSERT_NE(frame->Canvas, nullptr);
    EXPECT_EQ(frame->Canvas->GetName(), "GLCanvas");
    EXPECT_EQ(frame->Canvas->GetParent(), frame);
    // The canvas takes an id of the toolkit's choosing, never one of the
    // program's own.
    EXPECT_LT(frame->Canvas->GetId(), 0);
}

TEST_F(FrameFixture, BothClocksRunFromTheStart)
{
    const struct {
        wxTimer* timer;
        int id;
        int period;
    } clocks[] = {
        {frame->RenderTimer, ID_RENDERTIMER, 10},
        {frame->GameTimer, ID_GAMETIMER, 800},
    };
    for (const auto& clock : clocks) {
        SCOPED_TRACE(clock.id);
        ASSERT_NE(clock.timer, nullptr);
        EXPECT_EQ(clock.timer->GetId(), clock.id);
        EXPECT_EQ(clock.timer->GetOwner(), frame);
        EXPECT_TRUE(clock.timer->IsRunning());
        EXPECT_FALSE(clock.timer->IsOneShot());
        EXPECT_EQ(clock.timer->GetInterval(), clock.period);
    }
    EXPECT_EQ(ID_RENDERTIMER, 1003);
    EXPECT_EQ(ID_GAMETIMER, 1004);
    EXPECT_EQ(frame->GamePeriod, 800);
}

TEST_F(FrameFixture, SpinButtonStandsInTheMiddleOfItsRangeAtFullSize)
{
    EXPECT_EQ(frame->WxSpinButton1->GetMin(), 0);
    EXPECT_EQ(frame->WxSpinButton1->GetMax(), 100);
    EXPECT_EQ(frame->WxSpinButton1->GetValue(), 50);
    // Given less than its best size, GTK shows one arrow only.
    const wxSize size = frame->WxSpinButton1->GetSize();
    const wxSize best = frame->WxSpinButton1->GetBestSize();
    EXPECT_GE(size.x, best.x);
    EXPECT_GE(size.y, best.y);
    // The best size depends on the GTK theme, so 46 x 37 is a second floor: the button has to
    // reach the larger of the two in each direction.
    EXPECT_GE(size.x, 46);
    EXPECT_GE(size.y, 37);
}

TEST_F(FrameFixture, LabelIsEmptyAndTheGameIsLinkedBeforeTheFirstTick)
{
    // InfoBoxOpenFixture takes the first text in this label as the sign of a game tick, which
    // works only while the label starts out empty.
    EXPECT_EQ(frame->NbLine->GetLabel(), "");
    EXPECT_EQ(frame->Canvas->GamePtr, &frame->Game);
    EXPECT_EQ(frame->Game.pieceX, SPAWN_X);
    EXPECT_EQ(frame->Game.pieceY, SPAWN_Y);
}

TEST_F(FrameFixture, InfoBoxReportsTheImplementationOfTheViewsContext)
{
    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(log.boxes()[0].caption, "OpenGl Info");
    EXPECT_EQ(frame->FrameCount, 0);

    // The strings can be read only with the view's context current, and MakeCurrent fails until
    // the view has a window. The box was filled while the frame was being built, so equal text
    // means that both readings came from the same implementation.
    ASSERT_TRUE(showFrame());
    ASSERT_TRUE(frame->Canvas->MakeCurrent());
    const wxString vendor = glString(GL_VENDOR);
    const wxString renderer = glString(GL_RENDERER);
    const wxString extensions = glString(GL_EXTENSIONS);
    EXPECT_FALSE(vendor.empty());
    EXPECT_FALSE(extensions.empty());
    EXPECT_EQ(log.boxes()[0].message, "GL_VENDOR       :  " + vendor + "\n" +
                                          "GL_RENDERER     :  " + renderer + "\n" +
                                          "GL_EXTENSIONS   :  " + extensions + "\n");
}

// Calls the text builder directly, without a frame or a context, so that nulls can be passed for
// any of the strings. A null and an empty string must give the same line: the label, its two
// spaces and the line end.
TEST(InfoText, ShowsEveryStringAfterItsAlignedLabelAndNullsAsEmpty)
{
    const struct {
        const char* vendor;
        const char* renderer;
        const char* extensions;
        const char* text;
    } cases[] = {
        {"Mesa", "llvmpipe", "GL_ARB_a GL_ARB_b",
         "GL_VENDOR       :  Mesa\nGL_RENDERER     :  llvmpipe\nGL_EXTENSIONS   :  GL_ARB_a "
         "GL_ARB_b\n"},
        {"Mesa", "llvmpipe", nullptr,
         "GL_VENDOR       :  Mesa\nGL_RENDERER     :  llvmpipe\nGL_EXTENSIONS   :  \n"},
        {nullptr, "llvmpipe", "x",
         "GL_VENDOR       :  \nGL_RENDERER     :  llvmpipe\nGL_EXTENSIONS   :  x\n"},
        {nullptr, nullptr, nullptr,
         "GL_VENDOR       :  \nGL_RENDERER     :  \nGL_EXTENSIONS   :  \n"},
        {"", "", "", "GL_VENDOR       :  \nGL_RENDERER     :  \nGL_EXTENSIONS   :  \n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene::infoText(c.vendor, c.renderer, c.extensions), c.text);
}

// What the program is doing while InitGL's box stands open, with the box's
// modal loop run until the first game tick.
class InfoBoxOpenFixture : public FrameFixture {
protected:
    // The hook has to be in place before the base SetUp, which builds the frame and so opens the
    // box. It is taken out again afterwards, so that it runs for no box a test shows later.
    void SetUp() override
    {
        log.whileShown([this](const ShownBox& box) {
            if (box.caption != "OpenGl Info")
                return;
            const OpenglFrm* building = findFrame();
            // Nothing makes the context current here: the readings rely on the view's context
            // still being current when the box opens.
            GLint viewport[4] = {};
            glGetIntegerv(GL_VIEWPORT, viewport);
            viewportInBox = wxSize(viewport[2], viewport[3]);
            GLfloat projection[16] = {};
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            // In a symmetric perspective matrix element 5 is a factor f set by the view angle, and
            // element 0 is f divided by the aspect, so the quotient is the aspect at any angle.
            // With f = 2 and a view of 800 x 400, that is 2 / 1 = 2.
            aspectInBox = projection[5] / projection[0];
            canvasInBox = building->Canvas->GetClientSize();
            scaleInBox = building->Canvas->GetContentScaleFactor();
            // The readings below have to follow this wait, as they record the game right after its
            // first tick, with the box still open. The clock's period is 800 ms, so 3 s leaves
            // ample room for one tick.
            tickedInBox =
                runEventLoopUntil([building] { return !building->NbLine->GetLabel().empty(); }, 3s);
            labelInBox = building->NbLine->GetLabel();
            pieceYInBox = building->Game.pieceY;
            framesInBox = building->FrameCount;
        });
        FrameFixture::SetUp();
        log.whileShown(nullptr);
    }

    // The frame is still being built while its box is open, so the fixture
    // does not know it yet.
    static OpenglFrm* findFrame()
    {
        // A destroyed top-level window can stay in this list until the toolkit deletes it at idle
        // time, so a frame that is on its way out is passed over.
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<OpenglFrm*>(window); found && !found->IsBeingDeleted())
                return found;
        }
        return nullptr;
    }

    // Written by the hook only. If the info box never opens they keep these defaults, which is why
    // each test first asserts that there was a box or a tick.
    wxSize viewportInBox;
    wxSize canvasInBox;
    double scaleInBox = 0;
    float aspectInBox = 0;
    bool tickedInBox = false;
    wxString labelInBox;
    int pieceYInBox = 0;
    int framesInBox = 0;
};

TEST_F(InfoBoxOpenFixture, ViewIsSetUpBeforeTheBoxOpens)
{
    ASSERT_EQ(log.boxes().size(), 1u);
    // The viewport counts physical pixels and the client size logical ones: at a scale of 2, a
    // canvas of 600 x 300 needs a viewport of 1200 x 600.
    const wxSize physical(static_cast<int>(scaleInBox * canvasInBox.x),
                          static_cast<int>(scaleInBox * canvasInBox.y));
    EXPECT_EQ(viewportInBox, physical);
    EXPECT_NEAR(aspectInBox, static_cast<float>(canvasInBox.x) / static_cast<float>(canvasInBox.y),
                1e-5);
}

TEST_F(InfoBoxOpenFixture, GameAndViewRunBehindTheBoxAndTheFrameCountStartsAfterIt)
{
    ASSERT_TRUE(tickedInBox);
    EXPECT_EQ(labelInBox, "Level 1 Line: 0");
    // A game tick lowers the piece by one row, and y grows upwards. A second tick before the
    // readings would show as SPAWN_Y - 2.
    EXPECT_EQ(pieceYInBox, SPAWN_Y - 1);
    EXPECT_GT(framesInBox, 0);

    // The frames counted behind the box are no longer in the count once the frame is built; the
    // wait below shows that it rises again from 0.
    EXPECT_EQ(frame->FrameCount, 0);
    EXPECT_TRUE(runEventLoopUntil([this] { return frame->FrameCount > 0; }, 2s));
}

TEST_F(FrameFixture, ShownFrameStandsAtItsOuterGeometryLaidOutBesideTheControls)
{
    EXPECT_EQ(frame->GetTitle(), "Blokka");
    ASSERT_TRUE(showFrame());
    EXPECT_EQ(frame->GetTitle(), "Blokka");
    EXPECT_EQ(frame->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(frame->GetSize(), wxSize(1254, 710));

    // What the window manager drew, decorations and all.
    GdkRectangle outer{};
    gdk_window_get_frame_extents(gtk_widget_get_window(frame->GetHandle()), &outer);
    EXPECT_EQ(wxRect(outer.x, outer.y, outer.width, outer.height), wxRect(10, 10, 1254, 710));

    const wxSize client = frame->GetClientSize();
    EXPECT_LT(client.y, 710);
    EXPECT_EQ(frame->Canvas->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(frame->Canvas->GetSize(), laidOutViewSize(client));
    EXPECT_EQ(frame->WxButton1->GetRect(),
              wxRect(static_cast<int>(0.92 * client.x), static_cast<int>(0.4 * client.y), 46, 37));
    // The first layout reached the view's OpenGL state as well.
    ASSERT_TRUE(frame->Canvas->MakeCurrent());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(wxRect(viewport[0], viewport[1], viewport[2], viewport[3]),
              wxRect(wxPoint(0, 0), frame->Canvas->GetSize()));
}

TEST_F(FrameFixture, RenderTickWhileTheViewHasNoWindowOnlyCounts)
{
    // Built and not yet shown, the view has given back its window.
    EXPECT_FALSE(frame->Canvas->MakeCurrent());
    sendRenderTick(*frame);
    sendRenderTick(*frame);
    EXPECT_EQ(frame->FrameCount, 2);
    // This is the info box from start-up. A view without a window is passed over silently, while a
    // missing view, in the next test, is reported.
    EXPECT_EQ(log.boxes().size(), 1u);
}

TEST_F(FrameFixture, RenderTicksWithoutAViewReportOnceAndGoOnCounting)
{
    CanvasOpenGL* const canvas = frame->Canvas;
    frame->Canvas = nullptr;
    // Drops the info box from start-up, so that the counts below are of the render ticks' own
    // reports.
    log.clear();
    for (int tick = 0; tick < 3; ++tick)
        sendRenderTick(*frame);
    frame->Canvas = canvas;
    sendRenderTick(*frame);

    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(log.boxes()[0].message, "No context!");
    EXPECT_EQ(log.boxes()[0].caption, "Message");
    // Three ticks without the view and one with it: a tick counts whether or not it could draw.
    EXPECT_EQ(frame->FrameCount, 4);
    EXPECT_TRUE(frame->RenderTimer->IsRunning());

    // Taking the view away a second time brings no second box: the report comes once for the
    // frame, not once for each loss, even after a tick that had the view again.
    frame->Canvas = nullptr;
    sendRenderTick(*frame);
    frame->Canvas = canvas;
    EXPECT_EQ(log.boxes().size(), 1u);
}
