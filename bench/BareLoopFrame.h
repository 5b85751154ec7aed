#pragma once

#include "app/ViewLayout.h"
#include "game/Game.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <optional>

class CanvasOpenGL;

// The yardstick for the program's window: the least a wx program needs to
// show the same scene. A frame holding only the program's canvas, laid out
// by the program's own layout (so the same canvas at every client size,
// hidden when it has no area), the same start-up report, and a continuous
// 10 ms timer whose every tick draws the scene through the program's view
// code unless the frame is iconized or its canvas is hidden, as the
// program's does. No controls, no game clock, nothing done about frames
// longer than the period.
class BareLoopFrame : public wxFrame {
public:
    explicit BareLoopFrame(const wxSize& client);
    ~BareLoopFrame() override;

private:
    CanvasOpenGL* Canvas;
    int32_t FrameCount;
    ::Game Game;
    wxTimer* RenderTimer;
    std::optional<ViewLayout> Layout;

    void OnRenderTick(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);

    DECLARE_EVENT_TABLE()
};
