#pragma once

#include <wx/gdicmn.h>

#include <string>

class wxGLCanvas;
class wxWindow;

// Whether the layout has reached the view, the one check every window test
// waits for after a show or a resize.

// The size the layout gives the view in a client area of the given size:
// nine tenths of its width, truncated as the layout truncates, and all of
// its height.
wxSize laidOutViewSize(const wxSize& client);

// The canvas has the size the frame's present client area gives it: the
// toolkit has run the last layout.
bool viewLaidOut(const wxWindow& frame, const wxGLCanvas& canvas);

// What a wait for the layout saw: the canvas's size beside the one the
// client area wants, for a failure message.
std::string describeViewLayout(const wxWindow& frame, const wxGLCanvas& canvas);

// And the canvas's window on the X server is mapped and has that size too:
// GTK has carried the layout out, which it does only when no timer is due.
bool viewLaidOutOnTheServer(const wxWindow& frame, const wxGLCanvas& canvas);
