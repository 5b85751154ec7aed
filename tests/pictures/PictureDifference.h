#pragma once

#include <wx/image.h>

// How far one picture is from another of the same size, pixel by pixel: a
// pixel differs by the largest difference of its three channels.
class PictureDifference {
public:
    // Pixels that differ by more than tolerance count as differing.
    PictureDifference(const wxImage& actual, const wxImage& reference, int tolerance);

    bool sameSize() const { return sizesAgree; }
    // Pixels that differ by more than the tolerance.
    int differing() const { return beyondTolerance; }
    // Pixels that differ at all, and by how much the most.
    int changed() const { return anyDifference; }
    int largest() const { return largestDifference; }
    // The smallest rectangle that holds every pixel beyond the tolerance:
    // where to look, for a reader who has only the test's output.
    const wxRect& differingArea() const { return beyondArea; }

    // The reference dimmed to grey, with the pixels that differ by more than
    // the tolerance in red and those that differ less in yellow.
    const wxImage& picture() const { return shown; }

private:
    bool sizesAgree = false;
    int beyondTolerance = 0;
    int anyDifference = 0;
    int largestDifference = 0;
    wxRect beyondArea;
    wxImage shown;
};
