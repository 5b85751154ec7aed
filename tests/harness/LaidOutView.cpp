#include "tests/harness/LaidOutView.h"

#include <wx/glcanvas.h>
#include <wx/window.h>

#include <X11/Xlib.h>

wxSize laidOutViewSize(const wxSize& client)
{
    return {static_cast<int>(0.9 * client.GetWidth()), client.GetHeight()};
}

bool viewLaidOut(const wxWindow& frame, const wxGLCanvas& canvas)
{
    return canvas.GetSize() == laidOutViewSize(frame.GetClientSize());
}

std::string describeViewLayout(const wxWindow& frame, const wxGLCanvas& canvas)
{
    const wxSize client = frame.GetClientSize();
    const wxSize view = canvas.GetSize();
    const wxSize wanted = laidOutViewSize(client);
    return "the view is " + std::to_string(view.GetWidth()) + " x " +
           std::to_string(view.GetHeight()) + ", the layout of the " +
           std::to_string(client.GetWidth()) + " x " + std::to_string(client.GetHeight()) +
           " client area wants " + std::to_string(wanted.GetWidth()) + " x " +
           std::to_string(wanted.GetHeight());
}

bool viewLaidOutOnTheServer(const wxWindow& frame, const wxGLCanvas& canvas)
{
    const Window onServer = canvas.GetXWindow();
    XWindowAttributes attributes{};
    return viewLaidOut(frame, canvas) && onServer &&
           XGetWindowAttributes(wxGetX11Display(), onServer, &attributes) &&
           attributes.map_state == IsViewable && attributes.width == canvas.GetSize().GetWidth() &&
           attributes.height == canvas.GetSize().GetHeight();
}
