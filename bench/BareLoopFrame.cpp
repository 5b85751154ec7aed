#include "bench/BareLoopFrame.h"

#include "app/CanvasOpenGL.h"
#include "app/InfoBox.h"
#include "app/OpenglFrm.h"
#include "bench/WatchedWindow.h"
#include "view/Scene.h"

#include <gtk/gtk.h>

BEGIN_EVENT_TABLE(BareLoopFrame, wxFrame)
    EVT_TIMER(ID_RENDERTIMER, BareLoopFrame::OnRenderTick)
    EVT_SIZE(BareLoopFrame::OnSize)
END_EVENT_TABLE()

// Built hidden and given its report before it is shown, as the program's
// window is: the canvas needs its window on the display for a current
// context, so it is realized first.
BareLoopFrame::BareLoopFrame()
    : wxFrame(nullptr, 1, "Blokka bare loop", wxPoint(10, 10), wxSize(1254, 710)),
      Canvas(nullptr),
      FrameCount(0),
      RenderTimer(new wxTimer(this, ID_RENDERTIMER))
{
    RenderTimer->Start(RENDER_PERIOD_MS, wxTIMER_CONTINUOUS);
    Canvas = new CanvasOpenGL(this, wxID_ANY, wxDefaultPosition, GetClientSize());
    Canvas->GamePtr = &Game;
    Layout.emplace(*Canvas, Game);
    Layout->fit(GetClientSize());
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

void BareLoopFrame::OnSize(wxSizeEvent&)
{
    if (Layout)
        Layout->fit(GetClientSize());
}
