#include "bench/BareLoopFrame.h"

#include "app/CanvasOpenGL.h"
#include "app/InfoBox.h"
#include "app/OpenglFrm.h"
#include "view/Scene.h"

#include <gtk/gtk.h>

BEGIN_EVENT_TABLE(BareLoopFrame, wxFrame)
    EVT_TIMER(ID_RENDERTIMER, BareLoopFrame::OnRenderTick)
    EVT_SIZE(BareLoopFrame::OnSize)
    EVT_CLOSE(BareLoopFrame::OnClose)
END_EVENT_TABLE()

namespace {

constexpr int RENDER_PERIOD_MS = 10;

}  // namespace

// Built hidden and given its report before it is shown, as the program's
// window is: the canvas needs its window on the display for a current
// context, so it is realized first.
BareLoopFrame::BareLoopFrame(const wxSize& client)
    : wxFrame(nullptr, 1, "Blokka bare loop", wxPoint(10, 10), wxDefaultSize),
      Canvas(nullptr),
      FrameCount(0),
      RenderTimer(new wxTimer(this, ID_RENDERTIMER))
{
    SetClientSize(client);
    Canvas = new CanvasOpenGL(this, wxID_ANY, wxDefaultPosition, client);
    Canvas->GamePtr = &Game;
    Layout.emplace(*Canvas, Game);
    Layout->fit(client);
    Canvas->SetFocus();
    gtk_widget_realize(Canvas->GetHandle());
    Canvas->SetUpView(Game);
    InfoBox box(scene::implementationInfo(), "OpenGl Info");
    box.ShowModal();
}

BareLoopFrame::~BareLoopFrame()
{
    RenderTimer->Stop();
    delete RenderTimer;
}

void BareLoopFrame::OnRenderTick(wxTimerEvent&)
{
    ++FrameCount;
    if (IsIconized() || !Canvas->MakeCurrent())
        return;
    scene::beginFrame();
    Game.draw(FrameCount);
    Canvas->SwapBuffers();
}

// Sizing the frame in its constructor sends a size event before the view is
// there. Frames longer than the period leave GTK no time to lay out a
// window: the clock starts once the shown frame has had its first size, and
// a size asked for later is carried out only while the frames fit the period.
void BareLoopFrame::OnSize(wxSizeEvent&)
{
    if (!Layout)
        return;
    Layout->fit(GetClientSize());
    if (IsShown() && !RenderTimer->IsRunning())
        RenderTimer->Start(RENDER_PERIOD_MS, wxTIMER_CONTINUOUS);
}

// Nor would the toolkit, for the same reason, find the idle time to delete
// a closed frame.
void BareLoopFrame::OnClose(wxCloseEvent&)
{
    RenderTimer->Stop();
    Destroy();
}
