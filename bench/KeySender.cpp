/*
 * Sends key taps over its own X connection, opened on construction and closed on destruction. The
 * display stays null when the server or its test extension is absent, so ready() must be true
 * before tap is called.
 */
#include "bench/KeySender.h"

#include <X11/extensions/XTest.h>

KeySender::KeySender()
    : display(XOpenDisplay(nullptr))
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
}

KeySender::~KeySender()
{
    if (display)
        XCloseDisplay(display);
}

std::chrono::steady_clock::time_point KeySender::tap(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    // Xlib has only buffered the press so far; the time is taken just before the flush that sends
    // it.
    const auto sent = std::chrono::steady_clock::now();
    XFlush(display);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    return sent;
}
