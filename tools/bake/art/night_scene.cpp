// The end picture: a city skyline at night under a full moon, mirrored in still water, with a
// dark caption plate across rows 130..156 where the slogan is written. It makes its own 8-bit
// palette: ramps for the sky, moon, buildings, windows, neon, water, stars and the plate, and the
// lettering's three colours at 251..253. Entry 0 is black and no pixel uses 255.
#include "bake/art/art.h"
#include "bake/art/shading.h"

#include <cmath>

namespace bake {
namespace {

constexpr int HORIZON = 118;
constexpr int PLATE_TOP = 130, PLATE_BOTTOM = 156, PLATE_LEFT = 12, PLATE_RIGHT = 307;
constexpr double MOON_X = 246, MOON_Y = 40, MOON_R = 15;

struct Stop {
    double at;
    Rgb8 colour;
};

// Fills entries first..last of the palette with a ramp through the given stops (at 0..1).
NamedRamp fill_ramp(std::array<Rgb8, 256>& palette, const char* name, int first, int last,
                    std::initializer_list<Stop> stops) {
    for (int e = first; e <= last; ++e) {
        double t = last == first ? 0 : double(e - first) / (last - first);
        const Stop* lo = stops.begin();
        const Stop* hi = stops.begin();
        for (const Stop& s : stops) {
            if (s.at <= t) lo = &s;
            if (s.at >= t) {
                hi = &s;
                break;
            }
        }
        double f = hi->at > lo->at ? (t - lo->at) / (hi->at - lo->at) : 0;
        for (int c = 0; c < 3; ++c)
            palette[e][c] =
                static_cast<std::uint8_t>(std::lround(art::mix(lo->colour[c], hi->colour[c], f)));
    }
    return {name, first, last, {}};
}

struct Ramps {
    NamedRamp sky, moon, far, near, windows, neon, water, stars, plate;
};

// Building heights above the horizon: a far row of low blocks and a near row of towers.
double far_height(int x) {
    int block = (x + 3) / 11;
    return 14 + 16 * art::hash01(block, 1, 31) + 4 * std::sin(x * 0.02);
}
int near_block(int x) {
    return (x + 7) / 17;
}
double near_height(int x) {
    double h = 6 + 30 * art::hash01(near_block(x), 2, 47);
    double edge = std::abs(x - 160) / 160.0; // taller towards the edges, low under the moon
    if (x > 205 && x < 290) h *= 0.45;
    return h * (0.55 + 0.6 * edge);
}
bool lit_window(int x, int y, int salt, double share) {
    if (x % 3 == 2 || y % 3 == 2) return false;
    return art::hash01(x / 3, y / 3, salt) > 1 - share;
}
// Towers that carry a neon sign down one side, and the sign's colour (0 cyan .. 1 pink).
bool has_sign(int block) {
    return art::hash01(block, 5, 61) > 0.7;
}

std::uint8_t sky_pixel(const Ramps& r, int x, int y) {
    double t = double(y) / HORIZON;
    double md = std::hypot(x - MOON_X, y - MOON_Y);
    double halo = 0.3 * std::exp(-(md - MOON_R) / 20.0);
    double level = t * t * 0.85 + 0.1 * t + halo;
    if (md < MOON_R) {
        // A lit sphere: bright toward the upper left, with soft grey seas.
        double dx = (x + 0.5 - MOON_X) / MOON_R, dy = (y + 0.5 - MOON_Y) / MOON_R;
        double nz = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
        double light = 0.55 + 0.45 * (nz * 0.8 - dx * 0.3 - dy * 0.3);
        double sea = std::exp(-((dx + 0.25) * (dx + 0.25) + (dy + 0.1) * (dy + 0.1)) / 0.06) +
                     0.7 * std::exp(-((dx - 0.3) * (dx - 0.3) + (dy - 0.35) * (dy - 0.35)) / 0.04);
        return art::dithered(r.moon, light - 0.22 * sea, x, y);
    }
    double s = art::hash01(x, y, 5);
    if (y < 100 && s > 0.991 && md > MOON_R + 8) {
        double twinkle = (s - 0.991) / 0.009;
        return art::nearest(r.stars, twinkle * (1.1 - t));
    }
    return art::dithered(r.sky, level, x, y);
}

std::uint8_t city_pixel(const Ramps& r, int x, int y, std::uint8_t behind) {
    std::uint8_t c = behind;
    double fh = far_height(x);
    if (y > HORIZON - fh) {
        c = art::dithered(r.far, 0.65 * (1 - (y - (HORIZON - fh)) / fh) + 0.15, x, y);
        if (lit_window(x, y, 3, 0.18) && y < HORIZON - 2)
            c = art::nearest(r.windows, 0.15 + 0.3 * art::hash01(x, y, 11));
    }
    double nh = near_height(x);
    int block = near_block(x);
    int top = static_cast<int>(HORIZON - nh);
    // An antenna with a red light on the tallest towers.
    int antenna_x = block * 17 - 7 + 8;
    if (nh > 26 && x == antenna_x && y < top && y > top - 7)
        c = y == top - 6 ? static_cast<std::uint8_t>(r.neon.last) : r.near.first + 2;
    if (y > top) {
        bool rim = y == top + 1;
        c = art::dithered(r.near, rim ? 0.55 : 0.3 * (1 - (y - top) / 40.0), x, y);
        if (lit_window(x + 1, y, 4, 0.25) && y < HORIZON - 3 && y > top + 2)
            c = art::nearest(r.windows, 0.45 + 0.55 * art::hash01(x, y, 12));
        int left = block * 17 - 7;
        if (has_sign(block) && nh > 18 && (x - left == 2 || x - left == 3) && y > top + 4 &&
            y < top + 16)
            c = art::nearest(r.neon, art::hash01(block, 6, 3) > 0.5 ? 0.45 : 1.0);
    }
    return c;
}

std::uint8_t water_pixel(const Ramps& r, int x, int y) {
    int depth = y - HORIZON;
    double ripple = 0.04 * std::sin(y * 1.7 + std::sin(x * 0.05) * 2);
    double level = 0.27 - 0.19 * depth / 82.0 + ripple;
    // The moon's path: broken horizontal glints widening toward the viewer.
    double wobble = 3 * std::sin(y * 0.9) + 2 * std::sin(y * 2.3);
    double dx = std::abs(x - MOON_X + wobble);
    double width = 5 + depth * 0.28;
    if (dx < width && art::hash01(x / 5, y, 21) > 0.3 + dx / width * 0.55)
        level = 0.72 + 0.26 * (1 - dx / width);
    // The near towers' lights, stretched down and broken by the ripples.
    int mirror = HORIZON - depth * 2 / 3 - 3;
    if (mirror > HORIZON - near_height(x) + 2 && lit_window(x + 1, mirror, 4, 0.25) && y % 2 == 0 &&
        art::hash01(x, y, 23) > 0.35)
        return art::nearest(r.windows, 0.25);
    return art::dithered(r.water, level, x, y);
}

bool in_plate(int x, int y) {
    if (x < PLATE_LEFT || x > PLATE_RIGHT || y < PLATE_TOP || y > PLATE_BOTTOM) return false;
    int dx = std::min(x - PLATE_LEFT, PLATE_RIGHT - x);
    int dy = std::min(y - PLATE_TOP, PLATE_BOTTOM - y);
    return dx + dy >= 3 || (dx >= 1 && dy >= 1); // rounded corners
}

std::uint8_t plate_pixel(const Ramps& r, int x, int y) {
    bool edge =
        !in_plate(x - 1, y) || !in_plate(x + 1, y) || !in_plate(x, y - 1) || !in_plate(x, y + 1);
    if (edge) return art::nearest(r.plate, y < PLATE_TOP + 2 ? 1.0 : 0.7);
    double t = double(y - PLATE_TOP) / (PLATE_BOTTOM - PLATE_TOP);
    return art::dithered(r.plate, 0.32 - 0.24 * t, x, y);
}

} // namespace

EndScene night_scene() {
    EndScene scene;
    scene.pixels = Image::blank(320, 200, generator_ref());
    auto& pal = scene.palette;
    Ramps r{
        fill_ramp(
            pal, "sky", 1, 72,
            {{0, {4, 5, 24}}, {0.45, {20, 17, 62}}, {0.8, {70, 36, 106}}, {1, {176, 80, 130}}}),
        fill_ramp(pal, "moon", 73, 96,
                  {{0, {96, 88, 140}}, {0.55, {214, 204, 210}}, {1, {255, 250, 230}}}),
        fill_ramp(pal, "far", 97, 112, {{0, {22, 14, 48}}, {1, {62, 36, 92}}}),
        fill_ramp(pal, "near", 113, 128, {{0, {4, 3, 12}}, {1, {40, 24, 62}}}),
        fill_ramp(pal, "windows", 129, 144, {{0, {110, 64, 30}}, {1, {255, 222, 128}}}),
        fill_ramp(pal, "neon", 145, 160,
                  {{0, {30, 70, 100}},
                   {0.45, {80, 230, 240}},
                   {0.55, {200, 60, 170}},
                   {1, {255, 60, 80}}}),
        fill_ramp(pal, "water", 161, 208,
                  {{0, {2, 3, 14}}, {0.5, {26, 20, 64}}, {1, {170, 90, 140}}}),
        fill_ramp(pal, "stars", 209, 224, {{0, {60, 60, 100}}, {1, {255, 255, 255}}}),
        fill_ramp(pal, "plate", 225, 240, {{0, {3, 2, 12}}, {1, {70, 50, 120}}}),
    };
    // The lettering, as on the menu: white highlight, warm body, deep violet outline.
    pal[251] = {252, 252, 252};
    pal[252] = {252, 208, 112};
    pal[253] = {36, 8, 80};
    pal[254] = {255, 255, 255};

    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t c;
            if (y <= HORIZON)
                c = city_pixel(r, x, y, sky_pixel(r, x, y));
            else if (in_plate(x, y))
                c = plate_pixel(r, x, y);
            else
                c = water_pixel(r, x, y);
            scene.pixels.at(x, y) = c;
        }
    return scene;
}

} // namespace bake
