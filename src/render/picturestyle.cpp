/*
 * The print preset and two colour scales, each a sorted table of stops that interpolate blends
 * linearly in RGB.
 */
#include "picturestyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lingbo
{

PictureStyle PictureStyle::print()
{
    PictureStyle s;
    s.scale = 2.0;
    return s;
}

namespace
{

struct Stop {
    qreal t;
    int r, g, b;
};

// Clamps t to the stops' range, finds the first stop at or above t, and mixes each channel between
// it and the stop before, rounding to nearest. For example, t 0.0625 on the sequential stops is
// halfway between the first two, giving (70, 23, 103). Needs at least two stops sorted by t.
QColor interpolate(const Stop *stops, int count, qreal t)
{
    t = std::clamp(t, stops[0].t, stops[count - 1].t);
    int i = 1;
    // The search stops at the last segment, so t at the top end mixes the final pair with f of 1.
    while (i < count - 1 && stops[i].t < t)
        ++i;
    const Stop &a = stops[i - 1];
    const Stop &b = stops[i];
    // A zero-width segment yields its left colour instead of dividing by zero.
    const qreal f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
    auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

} // namespace

QColor sequentialColor(qreal t)
{
    // viridis, sampled at nine points
    static const std::array<Stop, 9> stops{{{0.0, 68, 1, 84},
                                            {0.125, 71, 44, 122},
                                            {0.25, 59, 81, 139},
                                            {0.375, 44, 113, 142},
                                            {0.5, 33, 144, 141},
                                            {0.625, 39, 173, 129},
                                            {0.75, 92, 200, 99},
                                            {0.875, 170, 220, 50},
                                            {1.0, 253, 231, 37}}};
    return interpolate(stops.data(), int(stops.size()), t);
}

QColor divergingColor(qreal t)
{
    // ColorBrewer RdBu, blue for negative
    static const std::array<Stop, 7> stops{{{-1.0, 33, 102, 172},
                                            {-0.6, 103, 169, 207},
                                            {-0.25, 209, 229, 240},
                                            {0.0, 247, 247, 247},
                                            {0.25, 253, 219, 199},
                                            {0.6, 239, 138, 98},
                                            {1.0, 178, 24, 43}}};
    // Values outside -1 to 1 take the end colours.
    return interpolate(stops.data(), int(stops.size()), t);
}

} // namespace lingbo
