#pragma once

#include "app/ViewLayout.h"
#include "game/Game.h"

#include <wx/frame.h>

#include <cstdint>
#include <optional>

class CanvasOpenGL;
class wxButton;
class wxIdleEvent;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTimer;
class wxTimerEvent;

enum {
    ID_RENDERTIMER = 1003,
    ID_GAMETIMER = 1004,
    ID_NBLINE = 1005,
    ID_WXSPINBUTTON1 = 1006,
    ID_WXBUTTON1 = 1007,
};

// The main window: the game, its view, the column of controls and the two
// clocks that drive play and drawing.
class OpenglFrm : public wxFrame {
public:
    OpenglFrm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
              const wxSize& size, long style);
    ~OpenglFrm() override;

    CanvasOpenGL* Canvas;
    int32_t FrameCount;
    ::Game Game;
    wxButton* WxButton1;
    wxTimer* GameTimer;
    wxTimer* RenderTimer;
    wxSpinButton* WxSpinButton1;
    wxStaticText* NbLine;

    // The game clock's period in milliseconds; 0 once the clock has stopped.
    // Kept here because the toolkit's timer takes 0 as "as fast as possible".
    int32_t GamePeriod;

    void ResizeGL(int W, int H);

private:
    void CreateControls();
    bool ViewHasContext() const;
    void SizeSpinButton(const wxPoint& position, const wxSize& size);
    void InitGL();
    void RealizeWhileHidden();
    void UnrealizeUntilShown();
    void RestartGameTimer(int32_t period);
    void EndPlay();
    void DrawFrame();
    void RenderAtIdleTime();

    void OnClose(wxCloseEvent& event);
    void OnFrameKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRestart(wxCommandEvent& event);
    void OnGameTick(wxTimerEvent& event);
    void OnRenderTick(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSpinUp(wxSpinEvent& event);
    void OnSpinDown(wxSpinEvent& event);

    // Set when the display offers no OpenGL and so the frame has no view.
    bool NoView;
    // Without a context every render tick would report; the report is shown once.
    bool NoContextReported;
    // Set by a render tick that outlasted the period: the next one comes at
    // the toolkit's next idle time.
    bool RenderAfterIdle;
    // Where the view goes in the client area; empty without a view.
    std::optional<ViewLayout> Layout;
    // Set by the first close request: the frame is on its way out, and
    // every later request has been answered by that one.
    bool Closing;

    DECLARE_EVENT_TABLE()
};
