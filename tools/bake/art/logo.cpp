// The logo: "MUSICDISK" in rounded, slightly leaning chrome tubes (the upper half of each letter
// mirrors a pale sky, the lower half a sunset), extruded down to the right and outlined. Letters
// are stroke skeletons measured in pixels; the face is shaded per pixel from its distance to the
// skeleton. No other lettering: the titles below carry the text font.
#include "bake/art/art.h"
#include "bake/art/shading.h"

#include <numbers>
#include <string>
#include <vector>

namespace bake {
namespace {

constexpr double RADIUS = 3.3;      // half the stroke width
constexpr double LETTER_TOP = 4.8;  // skeleton's top row (the face starts RADIUS above)
constexpr double SKELETON_H = 33.0; // skeleton height; the face is 40 rows
constexpr double SLANT = 0.12;      // columns the letters lean right per row upward
constexpr int DEPTH = 3;            // extrusion, pixels down and right
constexpr double GAP = 1.8;         // between neighbouring letters' faces

struct Segment {
    double ax, ay, bx, by;
};

struct Letter {
    double width; // skeleton width
    std::vector<Segment> strokes;
};

void polyline(std::vector<Segment>& out, std::initializer_list<std::pair<double, double>> pts) {
    auto it = pts.begin();
    auto prev = *it++;
    for (; it != pts.end(); ++it) {
        out.push_back({prev.first, prev.second, it->first, it->second});
        prev = *it;
    }
}

// An elliptical arc from angle a0 to a1 (degrees; 0 = right, 90 = down), as short segments.
void arc(std::vector<Segment>& out, double cx, double cy, double rx, double ry, double a0,
         double a1) {
    constexpr int steps = 24;
    double px = 0, py = 0;
    for (int i = 0; i <= steps; ++i) {
        double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
        double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        if (i > 0) out.push_back({px, py, x, y});
        px = x;
        py = y;
    }
}

Letter letter(char c) {
    const double h = SKELETON_H, mid = h / 2, w = 11;
    Letter l{w, {}};
    switch (c) {
    case 'M':
        l.width = 14;
        polyline(l.strokes, {{0, h}, {0, 0}, {7, 0.55 * h}, {14, 0}, {14, h}});
        break;
    case 'U':
        polyline(l.strokes, {{0, 0}, {0, h - w / 2 - 2}});
        polyline(l.strokes, {{w, 0}, {w, h - w / 2 - 2}});
        arc(l.strokes, w / 2, h - w / 2 - 2, w / 2, w / 2 + 2, 180, 0);
        break;
    case 'S':
        arc(l.strokes, w / 2, h / 4, w / 2, h / 4, 330, 90);
        arc(l.strokes, w / 2, 3 * h / 4, w / 2, h / 4, 270, 510);
        break;
    case 'I':
        l.width = 0;
        polyline(l.strokes, {{0, 0}, {0, h}});
        break;
    case 'C':
        arc(l.strokes, w / 2 + 0.5, mid, w / 2 + 0.5, mid, 315, 45);
        break;
    case 'D':
        polyline(l.strokes, {{0, 0}, {0, h}});
        polyline(l.strokes, {{0, 0}, {3, 0}});
        polyline(l.strokes, {{0, h}, {3, h}});
        arc(l.strokes, 3, mid, w - 3, mid, 270, 450);
        break;
    case 'K':
        polyline(l.strokes, {{0, 0}, {0, h}});
        polyline(l.strokes, {{w, 0}, {1, 0.56 * h}});
        polyline(l.strokes, {{4.5, 0.42 * h}, {w + 0.5, h}});
        break;
    }
    return l;
}

struct Placed {
    double x0; // skeleton's left column
    Letter letter;
};

// Distance from a pixel centre to the nearest stroke, with the direction away from it.
double stroke_distance(const std::vector<Placed>& word, double px, double py, double& nx,
                       double& ny) {
    double best = 1e9;
    px -= SLANT * (LETTER_TOP + SKELETON_H - py); // undo the lean
    for (const Placed& p : word)
        for (const Segment& s : p.letter.strokes) {
            double cx, cy;
            double d = art::segment_distance(px, py, p.x0 + s.ax, LETTER_TOP + s.ay, p.x0 + s.bx,
                                             LETTER_TOP + s.by, &cx, &cy);
            if (d < best) {
                best = d;
                nx = d > 1e-6 ? (px - cx) / d : 0;
                ny = d > 1e-6 ? (py - cy) / d : 0;
            }
        }
    return best;
}

} // namespace

Image logo_sprite(const PaletteText& menu, Diagnostics& diag) {
    const SourceRef at = generator_ref();
    const NamedRamp outline = menu.ramp("logo_outline", at, diag);
    const NamedRamp depth = menu.ramp("logo_depth", at, diag);
    const NamedRamp sky = menu.ramp("logo_sky", at, diag);
    const NamedRamp sunset = menu.ramp("logo_sunset", at, diag);
    const NamedRamp shine = menu.ramp("logo_shine", at, diag);
    constexpr int W = 172, H = 50;

    const std::string name = "MUSICDISK";
    std::vector<Placed> word;
    double total = -GAP;
    for (char c : name) total += letter(c).width + 2 * RADIUS + GAP;
    double lean = SLANT * (SKELETON_H + 2 * RADIUS);
    double x = (W - DEPTH - total - lean) / 2 + RADIUS;
    for (char c : name) {
        Letter l = letter(c);
        word.push_back({x, l});
        x += l.width + 2 * RADIUS + GAP;
    }

    // Face coverage and shading, then the extrusion behind it, then the outline around both.
    Image image = Image::blank(W, H, at);
    std::vector<bool> face(W * H, false), solid(W * H, false);
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            double nx = 0, ny = 0;
            double d = stroke_distance(word, px + 0.5, py + 0.5, nx, ny);
            if (d >= RADIUS) continue;
            face[py * W + px] = true;
            double r = d / RADIUS; // 0 on the skeleton, 1 at the edge
            // Where the tube's surface faces: tilts the reflected horizon up or down.
            double tilt = ny * r;
            double e = (py + 0.5 - (LETTER_TOP - RADIUS)) / (SKELETON_H + 2 * RADIUS) + 0.22 * tilt;
            // How much the tube's surface faces the light (up and to the left): lightens the
            // reflection there and darkens it on the far side.
            double facing = -(nx * 0.6 + ny * 0.8) * r;
            std::uint8_t colour;
            if (e < 0.5)
                colour = art::banded(sky, 1.0 - e / 0.5 + 0.3 * facing, px, py);
            else
                colour = art::banded(sunset, 0.1 + 0.9 * (e - 0.5) / 0.5 + 0.3 * facing, px, py);
            if (facing > 0.72 && r > 0.45 && r < 0.9) colour = shine.first;     // the glint
            if (facing < -0.82) colour = static_cast<std::uint8_t>(depth.last); // the shaded rim
            image.at(px, py) = colour;
        }
    for (int k = 1; k <= DEPTH; ++k)
        for (int py = H - 1; py >= k; --py)
            for (int px = W - 1; px >= k; --px)
                if (face[(py - k) * W + (px - k)] && !face[py * W + px] && image.at(px, py) == 0)
                    image.at(px, py) = art::nearest(depth, 1.0 - (k - 1.0) / DEPTH);
    for (int i = 0; i < W * H; ++i) solid[i] = image.pixels[i] != 0;

    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            if (solid[py * W + px]) continue;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int qx = px + dx, qy = py + dy;
                    if (qx >= 0 && qy >= 0 && qx < W && qy < H && solid[qy * W + qx]) near = true;
                }
            if (near) image.at(px, py) = outline.first;
        }
    return image;
}

} // namespace bake
