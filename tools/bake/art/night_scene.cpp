// The end picture: a city skyline at night under a full moon, mirrored in still water, with a
// dark caption plate across rows 130..156 where the slogan is written. It makes its own 8-bit
// palette: ramps for the sky, moon, buildings, windows, water, stars and the plate, and the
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

// Building heights: a far row of low blocks and a near row of towers, in 1-pixel columns.
double far_height(int x) {
    int block = (x + 3) / 11;
    return 14 + 16 * art::hash01(block, 1, 31) + 4 * std::sin(x * 0.02);
}
double near_height(int x) {
    int block = (x + 7) / 17;
    double h = 6 + 30 * art::hash01(block, 2, 47);
    double edge = std::abs(x - 160) / 160.0; // taller towards the edges, clear under the moon
    if (x > 205 && x < 290) h *= 0.45;
    return h * (0.55 + 0.6 * edge);
}
bool lit_window(int x, int y, int salt) {
    if (x % 3 == 2 || y % 3 == 2) return false;
    return art::hash01(x / 3, y / 3, salt) > 0.78;
}

} // namespace

EndScene night_scene() {
    EndScene scene;
    scene.pixels = Image::blank(320, 200, generator_ref());
    auto& pal = scene.palette;
    NamedRamp sky = fill_ramp(
        pal, "sky", 1, 72,
        {{0, {4, 5, 24}}, {0.45, {20, 17, 62}}, {0.8, {66, 36, 104}}, {1, {168, 78, 128}}});
    NamedRamp moon = fill_ramp(
        pal, "moon", 73, 96, {{0, {110, 100, 150}}, {0.6, {226, 214, 210}}, {1, {255, 250, 228}}});
    NamedRamp far = fill_ramp(pal, "far", 97, 112, {{0, {22, 14, 48}}, {1, {58, 34, 88}}});
    NamedRamp near = fill_ramp(pal, "near", 113, 128, {{0, {4, 3, 12}}, {1, {26, 16, 44}}});
    NamedRamp windows =
        fill_ramp(pal, "windows", 129, 144, {{0, {110, 64, 30}}, {1, {255, 222, 128}}});
    NamedRamp neon = fill_ramp(pal, "neon", 145, 160,
                               {{0, {40, 90, 120}}, {0.5, {80, 230, 240}}, {1, {255, 120, 210}}});
    NamedRamp water = fill_ramp(pal, "water", 161, 208,
                                {{0, {2, 3, 14}}, {0.5, {26, 20, 64}}, {1, {150, 80, 130}}});
    NamedRamp stars = fill_ramp(pal, "stars", 209, 224, {{0, {70, 70, 110}}, {1, {255, 255, 255}}});
    NamedRamp plate = fill_ramp(pal, "plate", 225, 240, {{0, {3, 2, 12}}, {1, {36, 26, 70}}});
    pal[251] = {252, 252, 252};
    pal[252] = {252, 208, 112};
    pal[253] = {36, 8, 80};
    pal[254] = {255, 255, 255};
    (void)neon;

    Image& img = scene.pixels;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t c;
            if (y <= HORIZON) {
                double t = double(y) / HORIZON;
                double md = std::hypot(x - MOON_X, y - MOON_Y);
                double halo = 0.28 * std::exp(-(md - MOON_R) / 22.0);
                c = art::dithered(sky, t * t * 0.9 + 0.1 * t + halo, x, y);
                double s = art::hash01(x, y, 5);
                if (y < 95 && s > 0.992 && md > MOON_R + 6)
                    c = art::nearest(stars, (s - 0.992) / 0.008);
                if (md < MOON_R) {
                    double nz = std::sqrt(1 - (md * md) / (MOON_R * MOON_R));
                    double crater = 0.12 * (art::hash01(int(x / 3), int(y / 3), 9) > 0.7);
                    c = art::dithered(moon, 0.45 + 0.55 * nz - crater, x, y);
                }
                double fh = far_height(x), nh = near_height(x);
                if (y > HORIZON - fh) {
                    c = art::dithered(far, 0.6 * (1 - (y - (HORIZON - fh)) / fh) + 0.2, x, y);
                    if (lit_window(x, y, 3) && y < HORIZON - 2)
                        c = art::nearest(windows, 0.2 + 0.3 * art::hash01(x, y, 11));
                }
                if (y > HORIZON - nh) {
                    c = art::dithered(near, 0.35 * (1 - (y - (HORIZON - nh)) / 40.0), x, y);
                    if (lit_window(x + 1, y, 4) && y < HORIZON - 3)
                        c = art::nearest(windows, 0.5 + 0.5 * art::hash01(x, y, 12));
                }
            } else {
                int depth = y - HORIZON;
                double level = 0.28 - 0.2 * depth / 82.0;
                // The moon's path on the water: broken horizontal glints.
                double wobble = 3 * std::sin(y * 0.9) + 2 * std::sin(y * 2.3);
                double dx = std::abs(x - MOON_X + wobble);
                double width = 6 + depth * 0.25;
                if (dx < width && art::hash01(x / 4, y, 21) > 0.35 + dx / width * 0.5)
                    level = 0.75 + 0.25 * (1 - dx / width);
                // The buildings' lights, stretched down.
                int mirror = HORIZON - (depth * 2 / 3) - 3;
                if (mirror > 0 && lit_window(x + 1, mirror, 4) &&
                    mirror > HORIZON - near_height(x) && art::hash01(x, y, 23) > 0.5)
                    level = std::max(level, 0.55);
                c = art::dithered(water, level, x, y);
                if (y >= PLATE_TOP && y <= PLATE_BOTTOM && x >= PLATE_LEFT && x <= PLATE_RIGHT) {
                    bool rim =
                        y == PLATE_TOP || y == PLATE_BOTTOM || x == PLATE_LEFT || x == PLATE_RIGHT;
                    double inside =
                        0.35 - 0.25 * (y - PLATE_TOP) / double(PLATE_BOTTOM - PLATE_TOP);
                    c = rim ? static_cast<std::uint8_t>(plate.last)
                            : art::dithered(plate, inside, x, y);
                }
            }
            img.at(x, y) = c;
        }
    return scene;
}

} // namespace bake
