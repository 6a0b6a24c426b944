// The right-hand illustration: a loudspeaker cabinet seen from the front left, with a chrome
// tweeter, a woofer in a chrome ring lit by a cyan glow, a bass port and a pink trim line. Every
// part is a lit surface (sphere, torus, cone, box face) shaded from one light at the top left and
// dithered onto its palette ramp. Sits on the menu's floor; the level bars live below it.
#include "bake/art/art.h"
#include "bake/art/shading.h"

#include <cmath>

namespace bake {
namespace {

constexpr int W = 89, H = 134;
constexpr int FRONT_LEFT = 0, FRONT_RIGHT = 72, FRONT_TOP = 10, FRONT_BOTTOM = 133;
constexpr int DEPTH_X = 14, DEPTH_Y = 10; // the cabinet recedes up and to the right
constexpr double TWEETER_X = 36, TWEETER_Y = 37, WOOFER_X = 36.5, WOOFER_Y = 88;

struct Vec {
    double x, y, z;
};
Vec normalised(Vec v) {
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
const Vec LIGHT = normalised({-0.45, -0.65, 0.62});

// Diffuse and specular light on a surface with normal n (z toward the viewer).
double lit(Vec n, double ambient, double shininess, double* specular = nullptr) {
    double d = std::max(0.0, n.x * LIGHT.x + n.y * LIGHT.y + n.z * LIGHT.z);
    // Reflection of the light about n, against the view direction (0, 0, 1).
    double rz = 2 * d * n.z - LIGHT.z;
    if (specular) *specular = std::pow(std::max(0.0, rz), shininess);
    return ambient + (1 - ambient) * d;
}

struct Ramps {
    NamedRamp cabinet, metal, cone, cyan, pink, grille;
};

// Returns the colour for a pixel of the front face, or 0 when the face is plain there.
std::uint8_t front_detail(const Ramps& r, int x, int y) {
    double px = x + 0.5, py = y + 0.5;
    double specular = 0;
    // Tweeter: a chrome ring around a domed cap.
    double tdx = px - TWEETER_X, tdy = py - TWEETER_Y, td = std::hypot(tdx, tdy);
    if (td < 13) {
        if (td < 8.5) {
            double nz = std::sqrt(std::max(0.0, 1 - td * td / 72.25));
            double l = lit(normalised({tdx / 8.5, tdy / 8.5, nz}), 0.15, 24, &specular);
            return specular > 0.55 ? static_cast<std::uint8_t>(r.metal.last)
                               : art::dithered(r.metal, 0.1 + 0.75 * l, x, y);
        }
        if (td < 9.5) return static_cast<std::uint8_t>(r.cone.first);
        double s = (td - 11.25) / 1.75; // the ring's cross-section, -1..1
        Vec n = normalised({tdx / td * s, tdy / td * s, std::sqrt(std::max(0.05, 1 - s * s))});
        double l = lit(n, 0.2, 30, &specular);
        return specular > 0.6 ? static_cast<std::uint8_t>(r.metal.last)
                          : art::dithered(r.metal, 0.15 + 0.8 * l, x, y);
    }
    // Woofer: glow, chrome ring, rubber surround, cone with ribs, dust cap.
    double wdx = px - WOOFER_X, wdy = py - WOOFER_Y, wd = std::hypot(wdx, wdy);
    double ux = wd > 0 ? wdx / wd : 0, uy = wd > 0 ? wdy / wd : 0;
    if (wd < 34 && wd >= 31) {
        double glow = 1 - (wd - 31) / 3;
        return art::dithered(r.cyan, 0.25 + 0.6 * glow, x, y);
    }
    if (wd < 31) {
        if (wd >= 27.5) {
            double s = (wd - 29.25) / 1.75;
            Vec n = normalised({ux * s, uy * s, std::sqrt(std::max(0.05, 1 - s * s))});
            double l = lit(n, 0.2, 30, &specular);
            // Four screws on the ring.
            for (int k = 0; k < 4; ++k) {
                double a = (45 + 90 * k) * 3.14159265 / 180;
                if (std::hypot(px - (WOOFER_X + 29.25 * std::cos(a)),
                               py - (WOOFER_Y + 29.25 * std::sin(a))) < 1.2)
                    return static_cast<std::uint8_t>(r.grille.first + 1);
            }
            return specular > 0.6 ? static_cast<std::uint8_t>(r.metal.last)
                              : art::dithered(r.metal, 0.12 + 0.8 * l, x, y);
        }
        if (wd >= 23) {
            double s = (wd - 25.25) / 2.25;
            Vec n = normalised({ux * s, uy * s, std::sqrt(std::max(0.05, 1 - s * s))});
            return art::dithered(r.cone, 0.1 + 0.8 * lit(n, 0.1, 8), x, y);
        }
        if (wd >= 8.5) {
            Vec n = normalised({-ux * 0.4, -uy * 0.4, 0.92}); // the cone slopes inward
            double rib = std::cos(wd * 1.3) * 0.06;
            return art::dithered(r.cone, 0.05 + 0.7 * lit(n, 0.1, 4) + rib, x, y);
        }
        double nz = std::sqrt(std::max(0.0, 1 - wd * wd / 72.25));
        double l = lit(normalised({wdx / 8.5, wdy / 8.5, nz}), 0.1, 16, &specular);
        return specular > 0.5 ? static_cast<std::uint8_t>(r.metal.last - 2)
                          : art::dithered(r.cone, 0.1 + 0.9 * l, x, y);
    }
    // The bass port: a rounded slot, dark inside, lit on its lower lip.
    double pdx = std::max(0.0, std::abs(px - 36.5) - 17), pdy = py - 124;
    double pd = std::hypot(pdx, pdy);
    if (pd < 4) {
        if (pd < 2.6) return art::dithered(r.grille, pdy > 0 ? 0.25 : 0.0, x, y);
        return art::dithered(r.metal, pdy > 0 ? 0.75 : 0.2, x, y);
    }
    // The power light.
    double ld = std::hypot(px - 64, py - 126);
    if (ld < 1.5) return static_cast<std::uint8_t>(r.cyan.last);
    if (ld < 2.6) return static_cast<std::uint8_t>(r.cyan.first + 3);
    return 0;
}

} // namespace

Image speaker_sprite(const PaletteText& menu, Diagnostics& diag) {
    const SourceRef at = generator_ref();
    Ramps r{menu.ramp("cabinet", at, diag), menu.ramp("metal", at, diag),
            menu.ramp("cone", at, diag),    menu.ramp("cyan", at, diag),
            menu.ramp("pink", at, diag),    menu.ramp("grille", at, diag)};
    Image image = Image::blank(W, H, at);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool front = x >= FRONT_LEFT && x <= FRONT_RIGHT && y >= FRONT_TOP && y <= FRONT_BOTTOM;
            // Top face: between the front's top edge and the same edge moved back.
            int back = FRONT_TOP - y; // rows above the front
            bool top = !front && back > 0 && back <= DEPTH_Y &&
                       x >= FRONT_LEFT + back * DEPTH_X / DEPTH_Y &&
                       x <= FRONT_RIGHT + back * DEPTH_X / DEPTH_Y;
            // Side face: right of the front, its edges rising with the depth.
            int across = x - FRONT_RIGHT;
            int rise = across * DEPTH_Y / DEPTH_X;
            bool side = !front && !top && across > 0 && across <= DEPTH_X &&
                        y >= FRONT_TOP - rise && y <= FRONT_BOTTOM - rise;
            if (top) {
                double edge = (back == 1 || back == DEPTH_Y) ? 0.1 : 0.0;
                image.at(x, y) = art::dithered(r.cabinet, 0.72 + edge - back * 0.015, x, y);
            } else if (side) {
                double level = 0.22 - 0.1 * across / DEPTH_X + 0.12 * (1 - y / double(H));
                if (across == 1) level = 0.5;
                image.at(x, y) = art::dithered(r.cabinet, level, x, y);
            } else if (front) {
                std::uint8_t detail = front_detail(r, x, y);
                if (detail) {
                    image.at(x, y) = detail;
                    continue;
                }
                int inset =
                    std::min({x - FRONT_LEFT, FRONT_RIGHT - x, y - FRONT_TOP, FRONT_BOTTOM - y});
                double level = 0.46 - 0.22 * (y - FRONT_TOP) / double(FRONT_BOTTOM - FRONT_TOP);
                if (inset == 0)
                    level = (x == FRONT_LEFT || y == FRONT_TOP) ? 0.95 : 0.1;
                else if (inset == 1)
                    level += (x - FRONT_LEFT == 1 || y - FRONT_TOP == 1) ? 0.25 : -0.1;
                if (inset == 4) {
                    image.at(x, y) = art::dithered(r.pink, 0.55 + 0.4 * (1 - y / double(H)), x, y);
                    continue;
                }
                image.at(x, y) = art::dithered(r.cabinet, level, x, y);
            }
        }
    return image;
}

} // namespace bake
