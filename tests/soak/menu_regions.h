// Which element of the menu may draw where, and in which colours, derived from the drawing code's
// geometry (the scroller column, the rising sprites' columns, the arrows' swing, the bar area) and
// the content's own sprites and fonts; and the check that an image differs from the clean menu
// picture only inside those regions. It says nothing about what each element draws inside.
#pragma once

#include "gfx/image.h"
#include "show/show.h"

#include <array>
#include <optional>
#include <string>

namespace md::soak {

// Pixels [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using RisingBoxes = std::array<Box, gfx::RISING_OBJECT_COUNT>;
using ArrowBoxes = std::array<Box, 2>;

struct MenuRegions {
    // Per pixel, the static regions it lies in (the *_REGION bits of menu_regions.cpp): the
    // scroller's column, the band the rising sprites can reach, the bar area, the arrows' swing
    // beside any title.
    std::array<std::uint8_t, gfx::IMAGE_BYTES> owners{};
    // Per colour, whether the element draws it.
    std::array<bool, 256> scroll_colours{}, rising_colours{}, arrow_colours{}, bar_colours{};
};

// The regions of `show`'s content; call after start_up (the arrows' swing is read from the
// SineTable it builds).
MenuRegions menu_regions(const show::Show& show);

// Where the rising sprites and the arrows stand now, as their state says: the boxes their last
// drawing covered (clipped to the rows a sprite can be drawn on).
RisingBoxes rising_boxes(const show::Show& show);
ArrowBoxes arrow_boxes(const show::Show& show, std::uint8_t title);

// What a check allows besides the static regions.
struct RegionCheck {
    // When given, rising sprites and arrows may draw only inside these boxes instead of
    // anywhere in their static regions.
    std::optional<RisingBoxes> rising;
    std::optional<ArrowBoxes> arrows;
    // Rows [first_row, end_row) are checked; the exit transition's band is fewer than 200.
    int first_row = 0;
    int end_row = platform::SCREEN_HEIGHT;
    // Column 319 must be black (the exit has begun) instead of matching the clean picture.
    bool right_edge_black = false;
};

// Empty when every pixel of `image` in the checked rows either equals `clean` or lies in a region
// whose element draws its colour there; otherwise the first pixel that does not.
std::string check_regions(const MenuRegions& regions, gfx::ConstImageView image,
                          gfx::ConstImageView clean, const RegionCheck& check);

} // namespace md::soak
