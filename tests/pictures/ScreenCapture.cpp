/*
 * Copies a rectangle of the X screen from the root window into a wxImage, pixel by pixel, using
 * the colour masks that come with the X image.
 */
#include "tests/pictures/ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

unsigned char channelOf(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    // Moves the mask down to bit 0: 0xF800 gives shift 11 and mask 31, so a full channel scales to
    // 31 * 255 / 31 = 255.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
}

}  // namespace

wxImage captureScreen(Display* display, const wxRect& onScreen)
{
    XImage* shown = XGetImage(display, DefaultRootWindow(display), onScreen.x, onScreen.y,
                              onScreen.width, onScreen.height, AllPlanes, ZPixmap);
    // A failed capture is answered with an invalid image, which callers can tell by IsOk().
    if (!shown)
        return wxImage();
    wxImage picture(onScreen.width, onScreen.height, false);
    for (int y = 0; y < onScreen.height; ++y) {
        for (int x = 0; x < onScreen.width; ++x) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            picture.SetRGB(x, y, channelOf(pixel, shown->red_mask),
                           channelOf(pixel, shown->green_mask), channelOf(pixel, shown->blue_mask));
        }
    }
    XDestroyImage(shown);
    return picture;
}
