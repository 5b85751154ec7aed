/*
 * Fills a picture either from an OpenGL colour buffer or from an X window, and measures the
 * result. Both sources produce the same layout, three bytes per pixel with the bottom row first
 * and no padding, so the queries need not know where the pixels came from. The neighbourhood
 * queries go through at, which scales bytes to 0..1 and handles positions outside the picture.
 */
#include "tests/view/Picture.h"

#include <GL/gl.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <fstream>

Picture Picture::read(unsigned buffer, int width, int height)
{
    Picture picture;
    picture.columns = width;
    picture.rows = height;
    picture.rgb.resize(static_cast<size_t>(width) * height * 3);
    glFinish();
    glReadBuffer(buffer);
    // With the default alignment of 4, a row of 1121 pixels would take 3364 bytes instead of 3363,
    // and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    return picture;
}

namespace {

uint8_t channelOf(unsigned long pixel, unsigned long mask)
{
    // Moves the mask down to bit 0, then scales by its maximum: mask 0xf800 becomes 0x1f after 11
    // shifts, so a field of 16 yields 16 * 255 / 31 = 131. A zero mask yields 0.
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<uint8_t>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
}

float brightness(const Colour& c)
{
    return c.red + c.green + c.blue;
}

}  // namespace

Picture Picture::fromWindow(Display* display, Window window, int width, int height)
{
    Picture picture;
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes))
        image = XGetImage(display, window, 0, attributes.height - height, width, height, AllPlanes,
                          ZPixmap);
    // Either failed request ends here, with the size still 0 x 0 and no pixels.
    if (!image)
        return picture;
    picture.columns = width;
    picture.rows = height;
    picture.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // X counts rows from the top, so y = 0 takes the image's last row.
            const unsigned long pixel = XGetPixel(image, x, height - 1 - y);
            picture.rgb.push_back(channelOf(pixel, image->red_mask));
            picture.rgb.push_back(channelOf(pixel, image->green_mask));
            picture.rgb.push_back(channelOf(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

bool Picture::contains(int x, int y) const
{
    return x >= 0 && x < columns && y >= 0 && y < rows;
}

Colour Picture::at(int x, int y) const
{
    // Negative channels cannot be mistaken for a real reading, and their sum of -3 loses to every
    // real pixel in the brightest searches.
    if (!contains(x, y))
        return {-1.0f, -1.0f, -1.0f};
    const uint8_t* pixel = &rgb[(static_cast<size_t>(y) * columns + x) * 3];
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f};
}

Colour Picture::meanAround(int x, int y, int r) const
{
    Colour sum{0, 0, 0};
    int count = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const Colour c = at(x + dx, y + dy);
            sum.red += c.red;
            sum.green += c.green;
            sum.blue += c.blue;
            ++count;
        }
    }
    const auto cells = static_cast<float>(count);
    return {sum.red / cells, sum.green / cells, sum.blue / cells};
}

Colour Picture::brightestAround(int x, int y, int r) const
{
    // Starting from the centre with a strict comparison keeps the centre on a tie.
    Colour best = at(x, y);
    for (int dx = -r; dx <= r; ++dx) {
        const Colour c = at(x + dx, y);
        if (brightness(c) > brightness(best))
            best = c;
    }
    return best;
}

Colour Picture::brightestInColumnAround(int x, int y, int r) const
{
    Colour best = at(x, y);
    for (int dy = -r; dy <= r; ++dy) {
        const Colour c = at(x, y + dy);
        if (brightness(c) > brightness(best))
            best = c;
    }
    return best;
}

float Picture::brightest() const
{
    const uint8_t top = rgb.empty() ? 0 : *std::max_element(rgb.begin(), rgb.end());
    return top / 255.0f;
}

int Picture::differingPixels(const Picture& other) const
{
    // The loop below uses one offset for both vectors, so the sizes must match first; otherwise
    // every pixel of this picture counts as different.
    if (columns != other.columns || rows != other.rows)
        return columns * rows;
    int count = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        if (!std::equal(&rgb[i], &rgb[i] + 3, &other.rgb[i]))
            ++count;
    }
    return count;
}

void Picture::writePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << columns << " " << rows << "\n255\n";
    // PPM wants the top row first, the reverse of the storage order.
    for (int y = rows - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y) * columns * 3]),
                  columns * 3);
}
