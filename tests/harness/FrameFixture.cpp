#include "tests/harness/FrameFixture.h"

#include "app/CanvasOpenGL.h"
#include "app/MainWindow.h"
#include "tests/harness/LaidOutView.h"

#include <wx/app.h>

void FrameFixture::SetUp()
{
    frame = createMainWindow();
}

void FrameFixture::closeFrame()
{
    frame->Close();
    frame = nullptr;
    processIdle();
}

void FrameFixture::TearDown()
{
    // Whatever a test looked at behind its boxes is gone by now.
    log.whileShown(nullptr);
    if (frame)
        closeFrame();
}

testing::AssertionResult FrameFixture::showFrame()
{
    wxTheApp->SetTopWindow(frame);
    frame->Show(true);
    // A limit only: the first showing in a process also loads GTK's theme
    // and fonts, which takes seconds under memcheck.
    const std::chrono::seconds limit(30);
    if (runEventLoopUntil(
            [this] {
                return frame->IsShownOnScreen() && frame->IsActive() && frame->Canvas &&
                       viewLaidOut(*frame, *frame->Canvas);
            },
            limit))
        return testing::AssertionSuccess();
    // The window manager frames and activates the window; the toolkit lays
    // it out: the message tells which of them kept the frame waiting.
    testing::AssertionResult seen = testing::AssertionFailure();
    seen << "after " << limit.count() << " s the main window is "
         << (frame->IsShownOnScreen() ? "on the screen" : "not on the screen") << ", "
         << (frame->IsActive() ? "active" : "not active") << ", and ";
    if (frame->Canvas)
        seen << describeViewLayout(*frame, *frame->Canvas);
    else
        seen << "has no view";
    return seen;
}
