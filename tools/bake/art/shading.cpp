// Dithering and shape arithmetic for the generators; see shading.h.
#include "bake/art/shading.h"

namespace bake::art {

// Gives each cell of an 8 x 8 tile its own rank 0..63, which dithered and banded compare with a
// fraction to choose between neighbouring ramp entries. Only the low three bits of x and y count:
// (1, 0) gives binary 100000 = 32, (1, 1) gives 16.
int bayer8(int x, int y) {
    // Interleave the bits of (x ^ y) and y, lowest coordinate bits into the highest result bits.
    int value = 0;
    for (int bit = 0; bit < 3; ++bit) {
        value = (value << 1) | (((x ^ y) >> bit) & 1);
        value = (value << 1) | ((y >> bit) & 1);
    }
    return value;
}

std::uint8_t dithered(const NamedRamp& ramp, double level, int x, int y) {
    double v = clamp01(level) * (ramp.size() - 1);
    int base = static_cast<int>(std::floor(v));
    double frac = v - base;
    // The added half keeps both ends exact: a fraction of 0 never steps up, one close to 1 always
    // does. With four entries, level 0.5 gives v = 1.5, so half the pixels take entry 2.
    if (base < ramp.size() - 1 && frac * 64.0 > bayer8(x & 7, y & 7) + 0.5) ++base;
    return static_cast<std::uint8_t>(ramp.first + std::clamp(base, 0, ramp.size() - 1));
}

std::uint8_t banded(const NamedRamp& ramp, double level, int x, int y, double blend) {
    double v = clamp01(level) * (ramp.size() - 1);
    int base = static_cast<int>(std::floor(v));
    // `blend` is a divisor and must be above 0. At 0.35, remainders up to 0.325 become 0 and those
    // from 0.675 become 1.
    double frac = clamp01((v - base - 0.5) / blend + 0.5);
    if (base < ramp.size() - 1 && frac * 64.0 > bayer8(x & 7, y & 7) + 0.5) ++base;
    return static_cast<std::uint8_t>(ramp.first + std::clamp(base, 0, ramp.size() - 1));
}

std::uint8_t nearest(const NamedRamp& ramp, double level) {
    int i = static_cast<int>(std::lround(clamp01(level) * (ramp.size() - 1)));
    return static_cast<std::uint8_t>(ramp.first + i);
}

double segment_distance(double px, double py, double ax, double ay, double bx, double by,
                        double* nx, double* ny) {
    double dx = bx - ax, dy = by - ay;
    double len2 = dx * dx + dy * dy;
    // A zero-length segment counts as the point a, which avoids dividing by zero.
    double t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0;
    double cx = ax + t * dx, cy = ay + t * dy;
    if (nx) *nx = cx;
    if (ny) *ny = cy;
    return std::hypot(px - cx, py - cy);
}

double hash01(int x, int y, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits over 2^24, so the result stays below 1.
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

} // namespace bake::art
