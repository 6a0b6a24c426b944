// The menu backdrop: a night sky over a glowing horizon and a perspective grid floor, a glass
// plate behind the nine titles, a dark groove for the side scroller and a recess for the level
// bars. Every pixel is a light level dithered onto the sixteen backdrop entries, so the picture
// reads the same in the menu colours and in the blue glow. The sprites and titles are not drawn
// here.
#include "bake/art/art.h"
#include "bake/art/shading.h"

namespace bake {
namespace {

constexpr int HORIZON = 53;        // the bright line between sky and floor
constexpr double VANISH_X = 138.0; // the grid's vanishing point (under the logo's middle)
constexpr int PLATE_LEFT = 22, PLATE_RIGHT = 229, PLATE_TOP = 54, PLATE_BOTTOM = 190;
constexpr int GROOVE_LEFT = 3, GROOVE_RIGHT = 13; // around the scroller's columns 5..11
constexpr int BARS_LEFT = 245, BARS_RIGHT = 296, BARS_TOP = 169, BARS_BOTTOM = 195;

double sky(int x, int y) {
    double t = static_cast<double>(y) / HORIZON;
    double level = art::mix(0.06, 0.42, t * t);
    level += 0.35 * art::smoothstep(HORIZON - 14, HORIZON, y); // the horizon's glow
    // Distant hills in front of the glow.
    double hill =
        6 + 4 * std::sin(x * 0.045) + 3 * std::sin(x * 0.11 + 1.3) + 2 * std::sin(x * 0.23 + 0.4);
    double top = HORIZON - hill;
    if (y >= top)
        level = y < top + 1 ? 0.34 : 0.14;
    else {
        double star = art::hash01(x, y, 7);
        if (star > 0.985) level = std::max(level, 0.45 + (star - 0.985) * 35.0);
    }
    return level;
}

// The floor's grid lines: how much of pixel (x, y) a line covers, 0..1.
double grid(int x, int y) {
    double dy = y - HORIZON + 0.5;
    constexpr double depth_scale = 150.0;
    double z = depth_scale / dy;               // depth of this row
    double across = (x + 0.5 - VANISH_X) / dy; // sideways position on the floor
    double zl = std::round(z / 0.55) * 0.55;   // nearest row line
    double row_px = std::abs(z - zl) * dy * dy / depth_scale;
    double xl = std::round(across / 0.62) * 0.62; // nearest column line
    double col_px = std::abs(across - xl) * dy;
    double line = std::max(art::clamp01(1.1 - row_px), art::clamp01(1.1 - col_px));
    double fade = art::smoothstep(0, 50, dy); // lines melt into the haze far off
    return line * (0.3 + 0.7 * fade);
}

double floor_level(int x, int y) {
    double dy = y - HORIZON;
    double haze = 0.34 * std::exp(-dy / 14.0); // bright near the horizon
    double base = 0.07 + haze;
    return base + grid(x, y) * 0.5;
}

bool in_plate(int x, int y) {
    if (x < PLATE_LEFT || x > PLATE_RIGHT || y < PLATE_TOP || y > PLATE_BOTTOM) return false;
    int dx = std::min(x - PLATE_LEFT, PLATE_RIGHT - x);
    int dy = std::min(y - PLATE_TOP, PLATE_BOTTOM - y);
    return dx + dy >= 5; // chamfered corners
}

double plate(int x, int y, double behind) {
    bool edge =
        !in_plate(x - 1, y) || !in_plate(x + 1, y) || !in_plate(x, y - 1) || !in_plate(x, y + 1);
    if (edge) return y < PLATE_TOP + 3 ? 0.95 : x < PLATE_LEFT + 3 ? 0.7 : 0.5;
    double level = 0.04 + behind * 0.3; // the floor seen dimly through the glass
    // A slightly lighter band along each title row, a dark gap between them.
    for (int i = 0; i < 9; ++i) {
        int row = 58 + 15 * i;
        if (y >= row - 3 && y <= row + 9) level += 0.03;
        if (y == row + 11) level = std::max(level, x % 4 == 0 ? 0.22 : 0.0);
    }
    return level;
}

// The scroller's groove: a mid-toned channel, so that the letters read both when the colour
// cycle makes them bright (against it) and when it makes them dark (as silhouettes), with a dark
// lip on either side.
double groove(int x, int y, double behind) {
    if (x == GROOVE_LEFT - 1) return behind * 0.5;
    if (x == GROOVE_LEFT || x == GROOVE_RIGHT) return 0.0;
    if (x == GROOVE_LEFT + 1) return 0.62;
    return 0.42 + 0.06 * std::sin(y * 0.05);
}

double bar_recess(int x, int y) {
    if (x == BARS_LEFT || y == BARS_TOP) return 0.0;
    if (x == BARS_RIGHT || y == BARS_BOTTOM) return 0.55;
    if (x == BARS_LEFT + 1 && (y - 175) % 4 == 0 && y >= 175 && y <= 191) return 0.35;
    return 0.05;
}

} // namespace

Image menu_backdrop(const PaletteText& menu, Diagnostics& diag) {
    const NamedRamp ramp = menu.ramp("backdrop", generator_ref(), diag);
    Image image = Image::blank(320, 200, generator_ref());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            double level;
            if (y < HORIZON)
                level = sky(x, y);
            else if (y == HORIZON)
                level = 1.0;
            else
                level = floor_level(x, y);
            // The cabinet's shadow on the floor.
            double sx = (x - 276) / 52.0, sy = (y - 164) / 6.0;
            if (sx * sx + sy * sy < 1) level *= 0.35 + 0.65 * (sx * sx + sy * sy);
            if (in_plate(x, y)) level = plate(x, y, level);
            if (x >= GROOVE_LEFT - 1 && x <= GROOVE_RIGHT) level = groove(x, y, level);
            if (x >= BARS_LEFT && x <= BARS_RIGHT && y >= BARS_TOP && y <= BARS_BOTTOM)
                level = bar_recess(x, y);
            image.at(x, y) = art::dithered(ramp, level, x, y);
        }
    return image;
}

} // namespace bake
