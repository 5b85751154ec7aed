#include "tests/view/ViewFixture.h"

#include "app/CanvasOpenGL.h"
#include "tests/harness/LaidOutView.h"
#include "view/Scene.h"

#include <wx/timer.h>

#include <GL/gl.h>

#include <algorithm>
#include <iterator>

namespace {

const wxSize TEST_CLIENT_SIZE(1246, 676);

int physical(double scale, int logical)
{
    return static_cast<int>(scale * logical);
}

}  // namespace

void ViewFixture::SetUp()
{
    FrameFixture::SetUp();
    ASSERT_NE(frame->Canvas, nullptr) << "the display offers no OpenGL";
    frame->GameTimer->Stop();
    // The client area left inside the frame's outer size depends on the
    // window manager's decorations; every test draws at one known size, the
    // frame's usual client area, whose viewport is 1121 x 676. Until the
    // window manager has framed the window the toolkit counts no
    // decorations, and when it learns of them it keeps the outer size: a
    // client area sized before then shrinks afterwards by their size, which
    // a busy window manager can make seconds later.
    ASSERT_TRUE(showFrame());
    setClientSize(TEST_CLIENT_SIZE);
    waitForLayout();
}

// The toolkit guesses the size of the window manager's decorations until it
// has seen them, so the first request may miss; the frame's outer size is
// then corrected by what is still missing.
void ViewFixture::setClientSize(const wxSize& size)
{
    requestedClientSize = size;
    frame->SetClientSize(size);
    for (int tries = 0; tries < 10; ++tries) {
        runEventLoopFor(std::chrono::milliseconds(150));
        const wxSize missing = size - frame->GetClientSize();
        if (missing == wxSize(0, 0))
            return;
        frame->SetSize(frame->GetSize() + missing);
    }
}

void ViewFixture::waitForLayout()
{
    auto laidOut = [this] {
        return frame->Canvas->GetXWindow() && frame->GetClientSize() == requestedClientSize &&
               viewLaidOut(*frame, *frame->Canvas);
    };
    for (int tries = 0; tries < 100 && !laidOut(); ++tries)
        runEventLoopFor(std::chrono::milliseconds(50));
    // Size events may still be queued behind the one that laid the view out.
    runEventLoopFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(laidOut()) << "the canvas never got its place in the frame: client area "
                           << testing::PrintToString(frame->GetClientSize()) << " of "
                           << testing::PrintToString(requestedClientSize) << " asked for, "
                           << describeViewLayout(*frame, *frame->Canvas) << ", frame "
                           << testing::PrintToString(frame->GetSize())
                           << (frame->Canvas->GetXWindow() ? "" : ", the canvas has no X window");
}

void ViewFixture::showOnlyBoard()
{
    game().clearBoard();
    std::fill(std::begin(game().piece), std::end(game().piece), int16_t{0});
}

void ViewFixture::makeCurrent()
{
    ASSERT_TRUE(frame->Canvas->MakeCurrent());
}

// The back buffer is read before the swap: with Mesa's software renderer it
// is memory of the renderer's own and holds exactly what was drawn, whatever
// the X server does with the window. Its front buffer is no such copy:
// reading it after a swap answers black here although the window shows the
// board, and a swapped back buffer is undefined.
Picture ViewFixture::renderBoard(int frameCount)
{
    makeCurrent();
    scene::beginFrame();
    frame->Game.draw(frameCount);
    const wxSize size = drawableSize();
    return Picture::read(GL_BACK, size.GetWidth(), size.GetHeight());
}

wxSize ViewFixture::drawableSize() const
{
    const double scale = frame->Canvas->GetContentScaleFactor();
    const wxSize logical = frame->Canvas->GetClientSize();
    return {physical(scale, logical.GetWidth()), physical(scale, logical.GetHeight())};
}

wxSize ViewFixture::expectedViewport() const
{
    const double scale = frame->Canvas->GetContentScaleFactor();
    const wxSize view = laidOutViewSize(frame->GetClientSize());
    return {physical(scale, view.GetWidth()), physical(scale, view.GetHeight())};
}

BoardProjection ViewFixture::projection() const
{
    const wxSize client = frame->GetClientSize();
    const wxSize viewport = expectedViewport();
    return BoardProjection(viewport.GetWidth(), viewport.GetHeight(),
                           0.9 * client.GetWidth() / client.GetHeight());
}
