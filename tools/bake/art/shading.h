// Small drawing helpers the picture generators share: ordered dithering between the entries of a
// palette ramp, and the distance and blending arithmetic the shapes are made of. Generators work
// in floating point; only their output, palette indices, goes into the resources.
#pragma once

#include "bake/palette_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bake::art {

// The 8 x 8 Bayer threshold matrix, 0..63 (the standard recursive ordered-dither pattern).
int bayer8(int x, int y);

// The entry of `ramp` for brightness `level` (0 = first entry, 1 = last) at pixel (x, y),
// dithered between the two nearest entries.
std::uint8_t dithered(const NamedRamp& ramp, double level, int x, int y);
// Like dithered, but in clean bands: only the middle `blend` part (0..1) of the way between two
// entries is dithered, the rest takes the nearer entry. For chrome and other hard reflections.
std::uint8_t banded(const NamedRamp& ramp, double level, int x, int y, double blend = 0.35);
// The nearest entry of `ramp` for `level`, without dithering.
std::uint8_t nearest(const NamedRamp& ramp, double level);

inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double smoothstep(double edge0, double edge1, double v) {
    double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Distance from (px, py) to the segment (ax, ay)-(bx, by); also the nearest point on it.
double segment_distance(double px, double py, double ax, double ay, double bx, double by,
                        double* nx = nullptr, double* ny = nullptr);

// A small deterministic hash of a pixel position, 0..1, for stars and grain.
double hash01(int x, int y, int salt = 0);

} // namespace bake::art
