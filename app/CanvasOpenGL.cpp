#include "app/CanvasOpenGL.h"

#include "game/Game.h"
#include "game/SidewaysMove.h"
#include "view/Scene.h"

#include <GL/gl.h>
#include <GL/glx.h>

BEGIN_EVENT_TABLE(CanvasOpenGL, wxGLCanvas)
    EVT_KEY_DOWN(CanvasOpenGL::OnKeyDown)
    EVT_WINDOW_CREATE(CanvasOpenGL::OnRealized)
END_EVENT_TABLE()

namespace {

// The view needs colour, a back buffer to swap and a depth buffer for the cubes.
wxGLAttributes surfaceAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}

// Arrow keys must reach the view rather than the toolkit's focus navigation.
constexpr long canvasStyle = wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS;

}  // namespace

// The toolkit asserts when asked about visuals on an X server without GLX,
// so that extension is checked first. Its canvas draws through GLX alone,
// so a display that is not an X display offers no OpenGL either.
bool CanvasOpenGL::DisplayOffersOpenGL()
{
    Display* const display = wxGetX11Display();
    int errorBase = 0;
    int eventBase = 0;
    return display && glXQueryExtension(display, &errorBase, &eventBase) &&
           wxGLCanvas::IsDisplaySupported(surfaceAttributes());
}

CanvasOpenGL::CanvasOpenGL(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGLCanvas(parent, surfaceAttributes(), id, pos, size, canvasStyle, "GLCanvas"),
      GamePtr(nullptr),
      context(std::make_unique<wxGLContext>(this))
{
    if (!context->IsOK())
        context.reset();
}

CanvasOpenGL::~CanvasOpenGL() = default;

// The toolkit asserts when asked to make a hidden canvas current.
bool CanvasOpenGL::MakeCurrent()
{
    return context && GetXWindow() && IsShown() && SetCurrent(*context);
}

void CanvasOpenGL::SetUpView(const Game& game)
{
    MakeCurrent();
    scene::setUpLastingState();
    const wxSize size = GetClientSize();
    const double scale = GetContentScaleFactor();
    glViewport(0, 0, static_cast<int>(scale * size.GetWidth()),
               static_cast<int>(scale * size.GetHeight()));
    game.setProjection(static_cast<float>(size.GetWidth()) / static_cast<float>(size.GetHeight()));
}

// The viewport can only be set once the view has its window, and the
// toolkit need not send the frame a size event after that: ask for one.
void CanvasOpenGL::OnRealized(wxWindowCreateEvent&)
{
    GetParent()->SendSizeEvent(wxSEND_EVENT_POST);
}

void CanvasOpenGL::OnKeyDown(wxKeyEvent& event)
{
    if (!GamePtr)
        return;
    Game& game = *GamePtr;
    switch (event.GetKeyCode()) {
    case WXK_UP:
        game.rotate();
        break;
    case WXK_DOWN:
        game.drop();
        break;
    case WXK_LEFT:
        moveSideways(game, -1);
        break;
    case WXK_RIGHT:
        moveSideways(game, +1);
        break;
    default:
        break;
    }
}
