// The regions, the boxes of the moving sprites and the pixel check.
#include "menu_regions.h"

#include "gfx/arrows.h"
#include "gfx/fixed_point.h"
#include "gfx/level_bars.h"
#include "gfx/scroller.h"
#include "show/intro.h"
#include "show/menu.h"

#include <algorithm>
#include <cstring>

namespace md::soak {
namespace {

// Derives from a show's geometry and content which pixels each menu element may touch and in which
// colours, then holds an image against the clean picture. menu_regions builds the static part: a
// bit mask per pixel and a colour set per element. rising_boxes and arrow_boxes turn the present
// state into tighter boxes, which a caller can pass in a RegionCheck to replace the static regions
// of those sprites. check_regions scans the rows and asks allowed about the pixels that differ.
constexpr std::uint8_t SCROLL_REGION = 1; // the scroller's column, the intro banner's too
constexpr std::uint8_t RISING_REGION = 2;
constexpr std::uint8_t BAR_REGION = 4;
constexpr std::uint8_t ARROW_REGION = 8;
constexpr int RIGHT_EDGE = platform::SCREEN_WIDTH - 1;
constexpr int BAR_REFLECTION_STROKES = gfx::LEVEL_MAX >> 2; // a full meter's reflection strokes

// Bits are ORed in, so a pixel where regions overlap keeps them all. Rows are clamped to the
// screen but columns are not: callers must pass columns inside the image.
void mark(MenuRegions& r, std::uint8_t region, Box b) {
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, platform::SCREEN_HEIGHT); ++y)
        for (int x = b.x0; x < b.x1; ++x) r.owners[gfx::image_offset(x, y)] |= region;
}

// Colour 0 is left out, so a 0 over a different clean colour is not excused by the sprite or font
// bytes collected here.
void mark_colours(std::array<bool, 256>& colours, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes)
        if (b != 0) colours[b] = true;
}

void mark_sprite_colours(std::array<bool, 256>& colours, const gfx::Sprite& s) {
    mark_colours(colours, {s.pixels, static_cast<std::size_t>(s.width) * s.height});
}

// The box of a sprite drawn at (x, y), clipped as draw_sprite clips.
Box sprite_box(const gfx::Sprite& s, int x, int y) {
    // A sprite wholly above row 0 or below the limit gets y1 <= y0, an empty box that matches no
    // pixel.
    return {x, std::max(y, 0), x + s.width, std::min(y + s.height, gfx::SPRITE_BOTTOM_LIMIT)};
}

bool inside(const Box& b, int x, int y) {
    return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
}

template <std::size_t N> bool inside_any(const std::array<Box, N>& boxes, int x, int y) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [x, y](const Box& b) { return inside(b, x, y); });
}

// Whether a pixel that differs from the clean picture may hold `v`.
bool allowed(const MenuRegions& r, const RegionCheck& check, int x, int y, std::uint8_t v,
             std::uint8_t clean) {
    // This rule comes first and is final: no element's colours can excuse a non-black pixel in the
    // last column.
    if (x == RIGHT_EDGE && check.right_edge_black) return v == 0;
    const std::uint8_t owners = r.owners[gfx::image_offset(x, y)];
    // Given boxes replace the static region rather than add to it, so an arrow pixel left behind
    // at an earlier swing position is not excused as an arrow.
    if (r.arrow_colours[v] &&
        (check.arrows ? inside_any(*check.arrows, x, y) : (owners & ARROW_REGION) != 0))
        return true;
    // The clean colour counts too: a rising sprite is excused only over colours below
    // DRAW_OVER_BACKGROUND, so drawing across higher ones is reported unless another region allows
    // it.
    if (r.rising_colours[v] && clean < gfx::DRAW_OVER_BACKGROUND &&
        (check.rising ? inside_any(*check.rising, x, y) : (owners & RISING_REGION) != 0))
        return true;
    if ((owners & SCROLL_REGION) && r.scroll_colours[v]) return true;
    if ((owners & BAR_REGION) && r.bar_colours[v]) return true;
    return false;
}

// The arrows' swing: the smallest and largest offset w = cosine >> 14 over the SineTable.
std::pair<int, int> arrow_swing(const gfx::SineTable& table) {
    int lo = 0, hi = 0;
    for (const gfx::SineEntry& e : table) {
        // The shift rounds negative values down: a cosine of -1 gives -1, not 0.
        lo = std::min(lo, e.cosine >> gfx::ARROW_SWING_SHIFT);
        hi = std::max(hi, e.cosine >> gfx::ARROW_SWING_SHIFT);
    }
    return {lo, hi};
}

int title_row(int title) {
    return gfx::ARROW_FIRST_ROW + gfx::ARROW_ROW_SPACING * title;
}

} // namespace

MenuRegions menu_regions(const show::Show& show) {
    MenuRegions r;
    const show::ShowContent& c = show.content;

    const int scroll_end = gfx::SCROLL_LEFT + gfx::SCROLL_WIDTH;
    const int banner_end = show::BANNER_COLUMN + show.banner_sprite.width;
    // Scroller and banner share one bit and one colour set, so the box runs from the leftmost
    // start to the rightmost end of the two.
    mark(r, SCROLL_REGION,
         {std::min<int>(gfx::SCROLL_LEFT, show::BANNER_COLUMN), 0, std::max(scroll_end, banner_end),
          platform::SCREEN_HEIGHT});
    mark_colours(r.scroll_colours, c.scroll_font);
    mark_colours(r.scroll_colours, c.scroll_image);
    mark_sprite_colours(r.scroll_colours, show.banner_sprite);

    int widest = 0;
    for (const gfx::Sprite& s : show.rising_sprites) {
        widest = std::max<int>(widest, s.width);
        mark_sprite_colours(r.rising_colours, s);
    }
    // The largest start column plus the widest sprite bounds the band on the right. random_x must
    // not be empty, since both iterators are dereferenced.
    const auto [lo, hi] = std::minmax_element(c.random_x.begin(), c.random_x.end());
    mark(r, RISING_REGION, {*lo, 0, *hi + widest, gfx::SPRITE_BOTTOM_LIMIT});

    mark(r, BAR_REGION,
         {gfx::BAR_AREA_LEFT, gfx::BAR_AREA_TOP, gfx::BAR_AREA_LEFT + gfx::BAR_AREA_WIDTH,
          gfx::BAR_AREA_BOTTOM + 1});
    for (int k = 0; k < BAR_REFLECTION_STROKES; ++k)
        r.bar_colours[gfx::BAR_COLOUR + gfx::REFLECTION_COLOUR_STEP * k] = true;

    const auto [swing_lo, swing_hi] = arrow_swing(show.sine_table);
    for (int title = 0; title <= show::LAST_TUNE; ++title) {
        mark(r, ARROW_REGION,
             {gfx::LEFT_ARROW_COLUMN + swing_lo, title_row(title),
              gfx::LEFT_ARROW_COLUMN + swing_hi + show.left_arrow.width,
              title_row(title) + show.left_arrow.height});
        // The right arrow swings against the left one, so the limits trade places: a swing of -4
        // to 3 puts its left side between column - 3 and column + 4.
        mark(r, ARROW_REGION,
             {gfx::RIGHT_ARROW_COLUMN - swing_hi, title_row(title),
              gfx::RIGHT_ARROW_COLUMN - swing_lo + show.right_arrow.width,
              title_row(title) + show.right_arrow.height});
    }
    mark_sprite_colours(r.arrow_colours, show.left_arrow);
    mark_sprite_colours(r.arrow_colours, show.right_arrow);
    return r;
}

RisingBoxes rising_boxes(const show::Show& show) {
    RisingBoxes boxes;
    for (int i = 0; i < gfx::RISING_OBJECT_COUNT; ++i) {
        // Objects are stored layer by layer with one sprite per layer, hence the division. y is
        // fixed point and is shifted down to whole rows.
        const gfx::RisingObject& o = show.rising.objects[i];
        boxes[i] =
            sprite_box(show.rising_sprites[i / gfx::RISING_PER_LAYER], o.x, o.y >> gfx::RISE_SHIFT);
    }
    return boxes;
}

ArrowBoxes arrow_boxes(const show::Show& show, std::uint8_t title) {
    const int w = show.sine_table[show.arrows.arrow_phase].cosine >> gfx::ARROW_SWING_SHIFT;
    return {sprite_box(show.left_arrow, gfx::LEFT_ARROW_COLUMN + w, title_row(title)),
            sprite_box(show.right_arrow, gfx::RIGHT_ARROW_COLUMN - w, title_row(title))};
}

std::string check_regions(const MenuRegions& regions, gfx::ConstImageView image,
                          gfx::ConstImageView clean, const RegionCheck& check) {
    for (int y = check.first_row; y < check.end_row; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * gfx::IMAGE_PITCH;
        // Most of a row matches the clean picture: skip equal runs of 8 bytes.
        for (int x = 0; x < platform::SCREEN_WIDTH; x += 8) {
            // With 320 columns only the group at x = 312 meets this (312 + 8 > 319). It may not be
            // skipped even when equal, because column 319 must be black whatever the clean picture
            // holds there.
            const bool edge = check.right_edge_black && x + 8 > RIGHT_EDGE;
            if (!edge && std::memcmp(&image[row + x], &clean[row + x], 8) == 0) continue;
            for (int i = x; i < x + 8; ++i) {
                const std::uint8_t v = image[row + i], c = clean[row + i];
                if (v == c && !(check.right_edge_black && i == RIGHT_EDGE)) continue;
                if (!allowed(regions, check, i, y, v, c)) {
                    return "pixel (" + std::to_string(i) + ", " + std::to_string(y) +
                           ") holds colour " + std::to_string(v) + " over clean colour " +
                           std::to_string(c) + ", outside every region that draws it";
                }
            }
        }
    }
    return {};
}

} // namespace md::soak
