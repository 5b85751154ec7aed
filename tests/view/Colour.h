#pragma once

#include <ostream>

// A colour read from the canvas or expected there, each channel 0..1.
struct Colour {
    float red;
    float green;
    float blue;
};

// The largest difference in any one channel.
float channelDistance(const Colour& a, const Colour& b);

// One of a colour's channels.
using Channel = float Colour::*;

// Whether one channel stands clearly above both others.
bool dominatedBy(const Colour& colour, Channel channel);

// A surface's direction, pointing away from its front.
struct Normal {
    float x;
    float y;
    float z;
};

const Normal towardViewer = {0, 0, 1};

// What the view's lighting makes of a surface with this material: the
// default light-model ambient of 0.2, plus two white directional lights
// from the upper left front and the upper right front, each at 45 degrees
// to the line of sight from the side and from above. Clamped to 1 as the
// framebuffer does.
Colour lit(const Colour& ambient, const Colour& diffuse, const Normal& normal = towardViewer);

std::ostream& operator<<(std::ostream& out, const Colour& colour);
