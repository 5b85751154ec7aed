#include "bench/WatchedWindow.h"

#include "bench/BareLoopFrame.h"

#include "app/CanvasOpenGL.h"
#include "app/MainWindow.h"
#include "app/OpenglFrm.h"
#include "tests/harness/LaidOutView.h"

#include <wx/app.h>

namespace {

// The program's main window and the bare loop name these parts alike.
template <typename Window> WatchedWindow watchedWindow(Window* window)
{
    // These point into the window itself and are good just as long as it exists.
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
    return !window.canvas || (window.frame->GetSize() == asked &&
                              viewLaidOutOnTheServer(*window.frame, *window.canvas));
}
