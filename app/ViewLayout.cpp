#include "app/ViewLayout.h"

#include "app/CanvasOpenGL.h"
#include "game/Game.h"

#include <GL/gl.h>
#include <gtk/gtk.h>

#include <cstdint>

namespace {

constexpr int VIEW_SHARE_PERCENT = 90;
// The projection takes the view's shape as it is, not its whole pixels.
constexpr double VIEW_SHARE = VIEW_SHARE_PERCENT / 100.0;

}  // namespace

ViewLayout::ViewLayout(CanvasOpenGL& view, Game& shown)
    : canvas(view),
      game(shown),
      hadFocus(false)
{
}

void ViewLayout::fit(const wxSize& client)
{
    place(client);
    project(client.GetWidth(), client.GetHeight());
}

void ViewLayout::project(int clientWidth, int clientHeight)
{
    if (!canvas.GetContext() || !canvas.MakeCurrent())
        return;
    // GTK's scale factor is a whole number, so these products are exact.
    const double scale = canvas.GetContentScaleFactor();
    glViewport(0, 0, static_cast<int>(scale * viewWidth(clientWidth)),
               static_cast<int>(scale * clientHeight));
    game.setProjection(static_cast<float>(VIEW_SHARE * clientWidth / clientHeight));
}

int ViewLayout::viewWidth(int clientWidth)
{
    return scaled(VIEW_SHARE_PERCENT, clientWidth);
}

int ViewLayout::scaled(int percent, int length)
{
    return static_cast<int>(int64_t{length} * percent / 100);
}

// GTK cannot give a window no area: asked for one, it leaves the window at
// its old size, still on the display and drawn into. So a view the layout
// leaves no area goes off the display, its window as small as the display
// allows, and comes back with the next size that has one. It is shown before
// it is sized: a new size reaches the frame while GTK lays it out, when GTK
// takes no request to lay it out again, and the toolkit then sizes only a
// view that is shown.
void ViewLayout::place(const wxSize& client)
{
    const int width = viewWidth(client.GetWidth());
    const int height = client.GetHeight();
    const bool hasArea = width > 0 && height > 0;
    if (hasArea && !canvas.IsShown()) {
        canvas.Show();
        if (hadFocus)
            canvas.SetFocus();
    }
    canvas.SetSize(width, height);
    if (!hasArea && canvas.IsShown()) {
        hadFocus = wxWindow::FindFocus() == &canvas;
        canvas.Hide();
        gdk_window_resize(gtk_widget_get_window(canvas.GetHandle()), 1, 1);
    }
}
