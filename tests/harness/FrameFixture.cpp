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

bool FrameFixture::showFrame()
{
    wxTheApp->SetTopWindow(frame);
    frame->Show(true);
    // A limit only: the first showing in a process also loads GTK's theme
    // and fonts, which takes seconds under memcheck.
    return runEventLoopUntil(
        [this] {
            return frame->IsShownOnScreen() && frame->IsActive() && frame->Canvas &&
                   viewLaidOut(*frame, *frame->Canvas);
        },
        std::chrono::seconds(30));
}
