#pragma once

#include <X11/Xlib.h>

#include <chrono>

// Presses and releases keys through the X server's test extension, on a
// connection of its own, as a keyboard would: the key reaches whichever
// window has the focus, by way of the server and the toolkit.
class KeySender {
public:
    KeySender();
    ~KeySender();
    KeySender(const KeySender&) = delete;
    KeySender& operator=(const KeySender&) = delete;

    bool ready() const { return display != nullptr; }

    // Press and release; answers when the press left for the server.
    std::chrono::steady_clock::time_point tap(KeySym key);

private:
    Display* display;
};
