/*
 * Compares two pictures in a single pass made by the constructor, which fills the counts, the area
 * and the marked picture together. Each pixel falls into one of three groups: beyond the
 * tolerance, different but within it, or equal. The accessors only hand out what that pass left
 * behind.
 */
#include "tests/pictures/PictureDifference.h"

#include <algorithm>
#include <cstdlib>

namespace {

int pixelDifference(const unsigned char* a, const unsigned char* b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

void paint(unsigned char* pixel, unsigned char red, unsigned char green, unsigned char blue)
{
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
}

unsigned char dimmedGrey(const unsigned char* pixel)
{
    // Dividing by 9 gives a third of the average, so white becomes 765 / 9 = 85 and the red and
    // yellow marks stand out.
    return static_cast<unsigned char>((pixel[0] + pixel[1] + pixel[2]) / 9);
}

}  // namespace

PictureDifference::PictureDifference(const wxImage& actual, const wxImage& reference, int tolerance)
{
    // When this is false the counts stay 0, so a caller must ask sameSize() before reading them as
    // a match.
    sizesAgree = actual.IsOk() && reference.IsOk() && actual.GetSize() == reference.GetSize();
    if (!sizesAgree)
        return;
    shown = wxImage(reference.GetSize(), false);
    const unsigned char* a = actual.GetData();
    const unsigned char* r = reference.GetData();
    unsigned char* out = shown.GetData();
    for (int y = 0; y < reference.GetHeight(); ++y) {
        for (int x = 0; x < reference.GetWidth(); ++x, a += 3, r += 3, out += 3) {
            const int difference = pixelDifference(a, r);
            largestDifference = std::max(largestDifference, difference);
            if (difference > tolerance) {
                ++beyondTolerance;
                beyondArea.Union(wxRect(x, y, 1, 1));
                paint(out, 255, 0, 0);
            } else if (difference > 0) {
                ++anyDifference;
                paint(out, 255, 255, 0);
            } else {
                const unsigned char grey = dimmedGrey(r);
                paint(out, grey, grey, grey);
            }
        }
    }
    // The loop counted only the pixels within the tolerance here; adding the others makes it every
    // pixel that differs.
    anyDifference += beyondTolerance;
}
