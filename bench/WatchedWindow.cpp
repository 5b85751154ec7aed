#include "bench/WatchedWindow.h"

#include "bench/BareLoopFrame.h"

#include "app/CanvasOpenGL.h"
#include "app/MainWindow.h"
#include "app/OpenglFrm.h"
#include "app/ViewLayout.h"

#include <wx/app.h>

#include <X11/Xlib.h>

namespace {

// The program's main window and the bare loop name these parts alike.
template <typename Window> WatchedWindow watchedWindow(Window* window)
{
    return {window, window->Canvas, &window->Game, &window->FrameCount, window->RenderTimer};
}

}  // namespace

WatchedWindow openWindow(const Options& options)
{
    WatchedWindow window;
    if (options.window == "bare") {
        auto* bare = new BareLoopFrame();
        wxTheApp->SetTopWindow(bare);
        bare->Show(true);
        window = watchedWindow(bare);
    } else {
        window = watchedWindow(openMainWindow());
    }
    window.frame->SetSize(outerSize(options));
    return window;
}

bool readyOnScreen(const WatchedWindow& window, const wxSize& asked)
{
    if (!window.canvas)
        return true;
    const wxSize canvas = window.canvas->GetClientSize();
    const int laidOutWidth = ViewLayout::viewWidth(window.frame->GetClientSize().GetWidth());
    const Window onServer = window.canvas->GetXWindow();
    XWindowAttributes attributes{};
    return window.frame->GetSize() == asked && canvas.GetWidth() == laidOutWidth && onServer &&
           XGetWindowAttributes(wxGetX11Display(), onServer, &attributes) &&
           attributes.map_state == IsViewable && attributes.width == canvas.GetWidth() &&
           attributes.height == canvas.GetHeight();
}
