// draw_level_bars: the bar area's restore and the nine bars.
#include "gfx/level_bars.h"

#include <algorithm>
#include <cstring>

namespace md::gfx {

namespace {
void stroke(ImageView image, int x, int row, std::uint8_t colour) {
    std::memset(image.data() + image_offset(x, row), colour, BAR_WIDTH);
}
} // namespace

void draw_level_bars(ImageView back_buffer, ConstImageView menu_picture,
                     std::span<const std::uint8_t, LEVEL_CHANNELS> level_meters) {
    // The area is restored as 80 rows from row 123; the last three of them would lie past the
    // image's end, so the restore stops at row 199 instead of reading and writing beyond it.
    for (int row = BAR_AREA_TOP; row <= BAR_AREA_BOTTOM; ++row) {
        const std::size_t offset = image_offset(BAR_AREA_LEFT, row);
        std::memcpy(back_buffer.data() + offset, menu_picture.data() + offset, BAR_AREA_WIDTH);
    }
    for (int ch = 0; ch < LEVEL_CHANNELS; ++ch) {
        const int level = std::min(level_meters[ch], LEVEL_MAX);
        const int x0 = BAR_AREA_LEFT + BAR_PITCH * ch;
        for (int k = 0; k < level >> 1; ++k)
            stroke(back_buffer, x0, BAR_BASE_ROW - BAR_STROKE_SPACING * k, BAR_COLOUR);
        for (int k = 0; k < level >> 2; ++k)
            stroke(back_buffer, x0, BAR_BASE_ROW + BAR_STROKE_SPACING * k,
                   static_cast<std::uint8_t>(BAR_COLOUR + REFLECTION_COLOUR_STEP * k));
    }
}

} // namespace md::gfx
