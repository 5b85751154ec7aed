#include "tests/app/FrameFixture.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

void runEventLoopFor(std::chrono::milliseconds duration)
{
    wxEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(static_cast<int>(duration.count()));
    loop.Run();
}

void processIdle()
{
    wxTheApp->ProcessIdle();
}

void FrameFixture::SetUp()
{
    frame = new OpenglFrm(nullptr, 1, "Opengl", wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_FRAME_STYLE);
}

void FrameFixture::closeFrame()
{
    frame->Close();
    frame = nullptr;
    processIdle();
}

void FrameFixture::TearDown()
{
    if (frame)
        closeFrame();
}
