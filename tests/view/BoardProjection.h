#pragma once

// Where a point of the board lands in the window, worked out from the
// view's own numbers (22 degree field of view, board 90 units away, centre
// position (7, 17) on the line of sight) rather than read from OpenGL, so
// that a wrong matrix in the program shows as a wrong place.
struct WindowPoint {
    double x;
    double y;
};

class BoardProjection {
public:
    // The viewport in window pixels and the aspect handed to the projection.
    BoardProjection(int viewportWidth, int viewportHeight, double viewAspect);

    // Board coordinates: column x, row y, z toward the viewer, one unit per
    // position; the centre of position (x, y) is (x, y, 0).
    WindowPoint at(double x, double y, double z) const;

    // The same, rounded to the pixel that holds the point.
    int pixelX(double x, double y, double z) const;
    int pixelY(double x, double y, double z) const;

private:
    int width;
    int height;
    double aspect;
};
