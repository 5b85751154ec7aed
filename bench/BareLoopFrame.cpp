#include "bench/BareLoopFrame.h"

#include "app/CanvasOpenGL.h"
#include "app/InfoBox.h"
#include "app/OpenglFrm.h"
#include "view/Scene.h"

#include <GL/gl.h>
#include <gtk/gtk.h>

BEGIN_EVENT_TABLE(BareLoopFrame, wxFrame)
    EVT_TIMER(ID_RENDERTIMER, BareLoopFrame::OnRenderTick)
    EVT_SIZE(BareLoopFrame::OnSize)
END_EVENT_TABLE()

namespace {

constexpr int RENDER_PERIOD_MS = 10;

void setViewport(CanvasOpenGL& canvas, Game& game)
{
    const wxSize size = canvas.GetClientSize();
    glViewport(0, 0, size.GetWidth(), size.GetHeight());
    game.setProjection(static_cast<float>(size.GetWidth()) / static_cast<float>(size.GetHeight()));
}

}  // namespace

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
    const wxSize client = GetClientSize();
    Canvas =
        new CanvasOpenGL(this, wxID_ANY, wxDefaultPosition,
                         wxSize(static_cast<int>(0.9 * client.GetWidth()), client.GetHeight()));
    Canvas->GamePtr = &Game;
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

// The canvas takes nine tenths of the width, as in the program's window.
void BareLoopFrame::OnSize(wxSizeEvent&)
{
    if (!Canvas)
        return;
    const wxSize client = GetClientSize();
    Canvas->SetSize(static_cast<int>(0.9 * client.GetWidth()), client.GetHeight());
    if (Canvas->MakeCurrent())
        setViewport(*Canvas, Game);
}
