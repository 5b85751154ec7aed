#pragma once

#include "tests/view/Colour.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Pixels read back from the current OpenGL drawable, addressed as OpenGL
// addresses the window: x to the right, y upward from the bottom row.
class Picture {
public:
    // Reads width x height pixels from the lower left of the given colour
    // buffer (GL_BACK or GL_FRONT) of the current context.
    static Picture read(unsigned buffer, int width, int height);

    // Reads what the X server shows in the lower left width x height pixels
    // of a window: what the last buffer swap put there.
    static Picture fromWindow(Display* display, Window window, int width, int height);

    int width() const { return columns; }
    int height() const { return rows; }

    bool contains(int x, int y) const;
    Colour at(int x, int y) const;

    // The mean over the (2 r + 1) square around (x, y).
    Colour meanAround(int x, int y, int r) const;

    // Of the pixels in the row y from x - r to x + r, the brightest: a thin
    // line drawn near x over a darker background.
    Colour brightestAround(int x, int y, int r) const;

    // The same in the column x from y - r to y + r: a thin line across it.
    Colour brightestInColumnAround(int x, int y, int r) const;

    // The brightest channel of any pixel.
    float brightest() const;

    // Count of pixels that differ from the other picture's in any way.
    int differingPixels(const Picture& other) const;

    // Writes a binary PPM, top row first, to look at while developing.
    void writePpm(const std::string& path) const;

private:
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> rgb;
};
