#include "app/OpenglFrm.h"

#include "app/CanvasOpenGL.h"
#include "app/InfoBox.h"
#include "game/GamePeriod.h"
#include "game/LevelUp.h"
#include "game/Restart.h"
#include "view/Scene.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <gtk/gtk.h>
#include <optional>
#include <string>

BEGIN_EVENT_TABLE(OpenglFrm, wxFrame)
    EVT_CLOSE(OpenglFrm::OnClose)
    EVT_KEY_DOWN(OpenglFrm::OnFrameKeyDown)
    EVT_SIZE(OpenglFrm::OnSize)
    EVT_BUTTON(ID_WXBUTTON1, OpenglFrm::OnRestart)
    EVT_TIMER(ID_GAMETIMER, OpenglFrm::OnGameTick)
    EVT_TIMER(ID_RENDERTIMER, OpenglFrm::OnRenderTick)
    EVT_IDLE(OpenglFrm::OnIdle)
    EVT_SPIN_UP(ID_WXSPINBUTTON1, OpenglFrm::OnSpinUp)
    EVT_SPIN_DOWN(ID_WXSPINBUTTON1, OpenglFrm::OnSpinDown)
END_EVENT_TABLE()

namespace {

constexpr std::chrono::milliseconds RENDER_PERIOD(10);
constexpr int SPIN_MIDDLE = 50;

wxFont controlsFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma");
}

void report(const wxString& text, const wxString& caption = wxMessageBoxCaptionStr)
{
    wxMessageBox(text, caption, wxOK | wxCENTRE);
}

}  // namespace

OpenglFrm::OpenglFrm(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style),
      Canvas(nullptr),
      FrameCount(0),
      WxButton1(nullptr),
      GameTimer(nullptr),
      RenderTimer(nullptr),
      WxSpinButton1(nullptr),
      NbLine(nullptr),
      GamePeriod(gameperiod::START),
      NoView(false),
      NoContextReported(false),
      RenderAfterIdle(false),
      Closing(false)
{
    CreateControls();
    // Without OpenGL on the display there is no view at all: the game still
    // runs behind the controls, and the first render tick says so.
    if (CanvasOpenGL::DisplayOffersOpenGL()) {
        const wxSize client = GetClientSize();
        Canvas = new CanvasOpenGL(this, wxID_ANY, wxDefaultPosition, client);
        Layout.emplace(*Canvas, Game);
    } else {
        NoView = true;
    }
    RealizeWhileHidden();
    InitGL();
    UnrealizeUntilShown();
}

// InitGL makes the view's context current and draws while the frame is still
// hidden, which needs their windows on the display. The frame goes the same
// way without a view, so that it is shown the same way.
void OpenglFrm::RealizeWhileHidden()
{
    gtk_widget_realize(GetHandle());
    if (Canvas)
        gtk_widget_realize(Canvas->GetHandle());
}

// Taken back, the toolkit shows the frame as it shows any other, fitting its
// outer size to the window manager's decorations. Unrealizing drops the size
// GTK was asked for, so it is asked again.
void OpenglFrm::UnrealizeUntilShown()
{
    gtk_widget_unrealize(GetHandle());
    const wxSize client = GetClientSize();
    gtk_window_resize(GTK_WINDOW(GetHandle()), client.GetWidth(), client.GetHeight());
}

OpenglFrm::~OpenglFrm()
{
    GameTimer->Stop();
    RenderTimer->Stop();
    delete GameTimer;
    delete RenderTimer;
}

void OpenglFrm::CreateControls()
{
    SetTitle("Blokka");
    SetIcon(wxNullIcon);
    SetSize(10, 10, 1254, 710, wxSIZE_AUTO);

    WxButton1 = new wxButton(this, ID_WXBUTTON1, "Restart", wxPoint(1144, 140), wxSize(69, 25), 0,
                             wxDefaultValidator, "WxButton1");
    WxButton1->SetFont(controlsFont());

    GameTimer = new wxTimer(this, ID_GAMETIMER);
    GameTimer->Start(GamePeriod, wxTIMER_CONTINUOUS);
    RenderTimer = new wxTimer(this, ID_RENDERTIMER);
    RenderTimer->Start(RENDER_PERIOD.count(), wxTIMER_CONTINUOUS);

    WxSpinButton1 = new wxSpinButton(this, ID_WXSPINBUTTON1, wxPoint(1144, 210), wxSize(46, 37),
                                     wxSP_VERTICAL, "WxSpinButton1");
    SizeSpinButton(wxPoint(1144, 210), wxSize(46, 37));
    WxSpinButton1->SetRange(0, 100);
    // The GTK spin button reports no step at either end of its range, so it
    // stands in the middle and every step is vetoed: each click on either
    // arrow is then one step, however many came before.
    WxSpinButton1->SetValue(SPIN_MIDDLE);
    WxSpinButton1->SetFont(controlsFont());
    // GTK's spin button steps on the arrow keys whenever it has the focus, so
    // it never takes it: a click on it leaves the keys steering the piece.
    gtk_widget_set_can_focus(WxSpinButton1->GetHandle(), FALSE);

    NbLine = new wxStaticText(this, ID_NBLINE, wxEmptyString, wxPoint(1144, 70), wxDefaultSize, 0,
                              "NbLine");
    NbLine->SetFont(controlsFont());
}

// GTK draws its spin button with both arrows side by side and shows only
// one of them when given less than its natural size, so it never gets less.
void OpenglFrm::SizeSpinButton(const wxPoint& position, const wxSize& size)
{
    wxSize shown = size;
    shown.IncTo(WxSpinButton1->GetBestSize());
    WxSpinButton1->SetSize(position.x, position.y, shown.x, shown.y, wxSIZE_AUTO);
}

bool OpenglFrm::ViewHasContext() const
{
    return Canvas && Canvas->GetContext();
}

void OpenglFrm::InitGL()
{
    if (Canvas) {
        Canvas->SetFocus();
        Canvas->GamePtr = &Game;
    }
    std::string info = scene::infoText(nullptr, nullptr, nullptr);
    if (ViewHasContext()) {
        Canvas->SetUpView(Game);
        info = scene::implementationInfo();
    }
    InfoBox box(info, "OpenGl Info");
    box.ShowModal();
    FrameCount = 0;
}

void OpenglFrm::ResizeGL(int W, int H)
{
    if (Layout)
        Layout->project(W, H);
}

void OpenglFrm::OnRenderTick(wxTimerEvent&)
{
    const auto started = std::chrono::steady_clock::now();
    // The tick fired once after a slow one takes up the period again,
    // counted from its own start as the repeating timer counts it.
    if (!RenderTimer->IsRunning())
        RenderTimer->Start(RENDER_PERIOD.count(), wxTIMER_CONTINUOUS);
    ++FrameCount;
    DrawFrame();
    if (std::chrono::steady_clock::now() - started >= RENDER_PERIOD)
        RenderAtIdleTime();
}

void OpenglFrm::DrawFrame()
{
    if (!ViewHasContext()) {
        if (!NoContextReported) {
            NoContextReported = true;
            report("No context!");
        }
        return;
    }
    // Nobody can see an iconized window: drawing into it would only burn
    // power. Every tick draws the whole picture, so the first one after the
    // window comes back shows it as it is.
    if (IsIconized())
        return;
    // Between the frame's construction and its showing the view briefly has
    // no window to draw in; a view the layout leaves no area is hidden.
    if (!Canvas->MakeCurrent())
        return;
    scene::beginFrame();
    Game.draw(FrameCount);
    Canvas->SwapBuffers();
}

// GLib counts a repeating timer's next expiry from the start of its
// dispatch, and GTK lays out and paints, and the toolkit deletes closed
// windows, only when no timer is due. A tick that outlasts the period would
// find the next one due at once and starve them, so the timer waits for the
// toolkit's idle time, which comes once they are done, and then fires at
// once.
void OpenglFrm::RenderAtIdleTime()
{
    RenderTimer->Stop();
    RenderAfterIdle = true;
}

void OpenglFrm::OnIdle(wxIdleEvent&)
{
    if (!RenderAfterIdle)
        return;
    RenderAfterIdle = false;
    RenderTimer->StartOnce(0);
}

// The toolkit drops a close request while a box is up, so a request comes
// here from the main loop alone; a second one, from a second click on the
// close box, may still come before the frame is deleted.
void OpenglFrm::OnClose(wxCloseEvent&)
{
    if (Closing)
        return;
    Closing = true;
    report("close!");
    EndPlay();
    Destroy();
}

// The toolkit deletes the frame at its next idle time, and a box opened
// before then would run an event loop that deletes it under the handler
// that opened the box. Only a game tick and a drop can end a game, and
// only a redraw can report a missing context, so the clocks stop for good
// and the view lets go of the game.
void OpenglFrm::EndPlay()
{
    GameTimer->Stop();
    RenderTimer->Stop();
    RenderAfterIdle = false;
    if (Canvas)
        Canvas->GamePtr = nullptr;
}

void OpenglFrm::OnFrameKeyDown(wxKeyEvent&) {}

// Until the view is in place the frame is still being built, and the
// controls keep the places they were made at; a frame that has no view at
// all lays out its controls all the same.
void OpenglFrm::OnSize(wxSizeEvent&)
{
    if (!Canvas && !NoView)
        return;
    const wxSize client = GetClientSize();
    const int W = client.GetWidth();
    const int H = client.GetHeight();
    const int column = ViewLayout::scaled(92, W);
    if (Layout)
        Layout->place(client);
    NbLine->SetSize(column, ViewLayout::scaled(10, H), ViewLayout::scaled(80, W), 40, wxSIZE_AUTO);
    WxButton1->SetSize(column, ViewLayout::scaled(40, H), 46, 37, wxSIZE_AUTO);
    SizeSpinButton(wxPoint(column, ViewLayout::scaled(70, H)), wxSize(30, 40));
    ResizeGL(W, H);
}

void OpenglFrm::RestartGameTimer(int32_t period)
{
    GameTimer->Stop();
    GamePeriod = period;
    if (GamePeriod > 0 && !Closing)
        GameTimer->Start(GamePeriod, wxTIMER_CONTINUOUS);
}

void OpenglFrm::OnGameTick(wxTimerEvent&)
{
    Game.step();
    NbLine->SetLabel(wxString::Format("Level %i Line: %i", Game.level, Game.lines));
    // GTK refits the label only when its text changes; a layout in between
    // may have widened it.
    NbLine->SetSize(NbLine->GetBestSize());
    if (const std::optional<int32_t> faster = takeLevelUp(Game, GamePeriod))
        RestartGameTimer(*faster);
}

void OpenglFrm::OnSpinUp(wxSpinEvent& event)
{
    RestartGameTimer(gameperiod::faster(GamePeriod));
    event.Veto();
}

void OpenglFrm::OnSpinDown(wxSpinEvent& event)
{
    RestartGameTimer(gameperiod::slower(GamePeriod));
    event.Veto();
}

void OpenglFrm::OnRestart(wxCommandEvent&)
{
    restart(Game);
    if (Canvas)
        Canvas->SetFocus();
}
