#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// As Xlib declares it; its header's macros would clash with the tests'.
typedef struct _XDisplay Display;

// What the X server shows in a rectangle of the screen, read from the root
// window as a screenshot is: whatever covers the rectangle is in it too.
wxImage captureScreen(Display* display, const wxRect& onScreen);
