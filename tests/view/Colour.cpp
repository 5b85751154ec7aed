#include "tests/view/Colour.h"

#include <algorithm>
#include <cmath>

float channelDistance(const Colour& a, const Colour& b)
{
    return std::max(
        {std::fabs(a.red - b.red), std::fabs(a.green - b.green), std::fabs(a.blue - b.blue)});
}

bool dominatedBy(const Colour& colour, Channel channel)
{
    constexpr float margin = 0.1f;
    const float top = colour.*channel;
    for (Channel other : {&Colour::red, &Colour::green, &Colour::blue}) {
        if (other != channel && colour.*other + margin > top)
            return false;
    }
    return true;
}

Colour lit(const Colour& ambient, const Colour& diffuse, const Normal& normal)
{
    const float modelAmbient = 0.2f;
    const float side = 1.0f / std::sqrt(3.0f);
    const Normal lights[2] = {{-side, side, side}, {side, side, side}};
    float lightSum = 0;
    for (const Normal& light : lights)
        lightSum += std::max(0.0f, normal.x * light.x + normal.y * light.y + normal.z * light.z);
    auto channel = [&](Channel c) {
        return std::min(1.0f, modelAmbient * (ambient.*c) + lightSum * (diffuse.*c));
    };
    return {channel(&Colour::red), channel(&Colour::green), channel(&Colour::blue)};
}

std::ostream& operator<<(std::ostream& out, const Colour& colour)
{
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}
