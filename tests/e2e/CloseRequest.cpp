// Asks a window to close the way a window manager's close button does: it
// sends the window the WM_DELETE_WINDOW message of the window manager
// protocols, which the window must have said it takes. For window managers
// that take no close request from other programs (wmctrl -c asks the
// window manager, not the window).
//
// Usage: close_request WINDOW_ID   (on the display $DISPLAY names)
#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

namespace {

// Whether the window lists the protocol among its WM_PROTOCOLS.
bool takes(Display* display, Window window, Atom protocol)
{
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    bool found = false;
    for (int n = 0; n < count; ++n)
        found = found || protocols[n] == protocol;
    XFree(protocols);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: close_request WINDOW_ID\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "close_request: cannot open the display\n";
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!takes(display, window, deleteWindow)) {
        std::cerr << "close_request: window " << argv[1] << " takes no WM_DELETE_WINDOW\n";
        XCloseDisplay(display);
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
