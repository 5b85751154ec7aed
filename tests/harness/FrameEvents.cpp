#include "tests/harness/FrameEvents.h"

#include <wx/button.h>
#include <wx/spinbutt.h>
#include <wx/timer.h>

namespace {

void sendTimerEvent(OpenglFrm& frame, wxTimer& timer)
{
    wxTimerEvent event(timer);
    frame.GetEventHandler()->ProcessEvent(event);
}

bool sendSpin(OpenglFrm& frame, wxEventType type)
{
    wxSpinEvent event(type, ID_WXSPINBUTTON1);
    event.SetEventObject(frame.WxSpinButton1);
    event.SetPosition(frame.WxSpinButton1->GetValue());
    frame.WxSpinButton1->GetEventHandler()->ProcessEvent(event);
    return event.IsAllowed();
}

}  // namespace

void sendGameTick(OpenglFrm& frame)
{
    sendTimerEvent(frame, *frame.GameTimer);
}

void sendRenderTick(OpenglFrm& frame)
{
    sendTimerEvent(frame, *frame.RenderTimer);
}

bool sendSpinUp(OpenglFrm& frame)
{
    return sendSpin(frame, wxEVT_SCROLL_LINEUP);
}

bool sendSpinDown(OpenglFrm& frame)
{
    return sendSpin(frame, wxEVT_SCROLL_LINEDOWN);
}

void sendRestartClick(OpenglFrm& frame)
{
    wxCommandEvent event(wxEVT_BUTTON, ID_WXBUTTON1);
    event.SetEventObject(frame.WxButton1);
    frame.WxButton1->GetEventHandler()->ProcessEvent(event);
}

bool sendKeyDown(wxWindow& window, int keyCode, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    event.SetAltDown((modifiers & wxMOD_ALT) != 0);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    return window.GetEventHandler()->ProcessEvent(event);
}

void sendSizeEvent(OpenglFrm& frame)
{
    wxSizeEvent event(frame.GetSize(), frame.GetId());
    event.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(event);
}
