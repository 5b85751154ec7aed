#include "app/ViewLayout.h"

#include "app/CanvasOpenGL.h"
#include "game/Game.h"

#include <GL/gl.h>
#include <gtk/gtk.h>

namespace {

constexpr double VIEW_SHARE = 0.9;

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
    const double width = VIEW_SHARE * clientWidth;
    const double scale = canvas.GetContentScaleFactor();
    glViewport(0, 0, scaled(scale, static_cast<int>(width)), scaled(scale, clientHeight));
    game.setProjection(static_cast<float>(width / clientHeight));
}

int ViewLayout::viewWidth(int clientWidth)
{
    return scaled(VIEW_SHARE, clientWidth);
}

int ViewLayout::scaled(double factor, int length)
{
    return static_cast<int>(factor * length);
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
