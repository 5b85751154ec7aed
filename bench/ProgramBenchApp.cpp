/*
 * Tells the probe when a render tick or a canvas key press starts and ends, by wrapping the
 * toolkit's call of the handler. Without a probe, events just pass through.
 */
#include "bench/ProgramBenchApp.h"

#include "bench/TickProbe.h"

#include "app/CanvasOpenGL.h"
#include "app/OpenglFrm.h"

#include <wx/timer.h>

void ProgramBenchApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                                       wxEvent& event) const
{
    const bool renderTick =
        probe && event.GetEventType() == wxEVT_TIMER && event.GetId() == ID_RENDERTIMER;
    // Other handlers can be called for a key press too; the cast picks out the canvas's.
    const bool key =
        probe && event.GetEventType() == wxEVT_KEY_DOWN && dynamic_cast<CanvasOpenGL*>(handler);
    if (renderTick)
        probe->tickStarts();
    if (key)
        probe->keyStarts();
    wxApp::CallEventHandler(handler, functor, event);
    if (renderTick)
        probe->tickEnds();
    if (key)
        probe->keyEnds();
}

wxIMPLEMENT_APP_NO_MAIN(ProgramBenchApp);

ProgramBenchApp& benchApp()
{
    // The cast holds because the macro above makes the toolkit create this class; the application
    // object must exist before the call.
    return static_cast<ProgramBenchApp&>(*wxTheApp);
}
