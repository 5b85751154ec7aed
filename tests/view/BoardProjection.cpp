/*
 * Repeats OpenGL's perspective division and viewport mapping by hand, with pixels counted from the
 * lower left corner.
 */
#include "tests/view/BoardProjection.h"

#include <cmath>

namespace {

constexpr double FIELD_OF_VIEW = 22.0;
constexpr double BOARD_DISTANCE = 90.0;
constexpr double CENTRE_X = 7.0;
constexpr double CENTRE_Y = 17.0;

}  // namespace

BoardProjection::BoardProjection(int viewportWidth, int viewportHeight, double viewAspect)
    : width(viewportWidth),
      height(viewportHeight),
      aspect(viewAspect)
{
}

WindowPoint BoardProjection::at(double x, double y, double z) const
{
    const double focal = 1.0 / std::tan(FIELD_OF_VIEW / 2.0 * M_PI / 180.0);
    const double depth = BOARD_DISTANCE - z;
    // The field of view is vertical, so only x is divided by the aspect.
    const double ndcX = focal / aspect * (x - CENTRE_X) / depth;
    const double ndcY = focal * (y - CENTRE_Y) / depth;
    // Row 34 at z 0 has ndcY 0.972, so it lands at 98.6 % of the height.
    return {(ndcX + 1.0) * width / 2.0, (ndcY + 1.0) * height / 2.0};
}

int BoardProjection::pixelX(double x, double y, double z) const
{
    // A bare cast would turn -0.3 into pixel 0, inside the viewport; floor gives -1.
    return static_cast<int>(std::floor(at(x, y, z).x));
}

int BoardProjection::pixelY(double x, double y, double z) const
{
    return static_cast<int>(std::floor(at(x, y, z).y));
}
