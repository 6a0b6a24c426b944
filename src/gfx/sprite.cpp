// draw_sprite and restore_rect: in place, touching only the rows and columns of the rectangle.
#include "gfx/sprite.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace md::gfx {

Sprite sprite_from_bytes(std::span<const std::uint8_t> record) {
    assert(record.size() >= SPRITE_HEADER_BYTES);
    Sprite s;
    s.width = static_cast<std::uint16_t>(record[0] | record[1] << 8);
    s.height = static_cast<std::uint16_t>(record[2] | record[3] << 8);
    s.pixels = record.data() + SPRITE_HEADER_BYTES;
    assert(record.size() >= SPRITE_HEADER_BYTES + std::size_t{s.width} * s.height);
    return s;
}

void draw_sprite(ImageView target, const Sprite& sprite, std::int16_t x, std::int16_t y,
                 std::uint8_t threshold, SavedRect& saved) {
    const int w = sprite.width;
    const int h = sprite.height;
    assert(x >= 0 && x + w <= platform::SCREEN_WIDTH);

    // Vertical clip to image rows 0..198. A sprite above row 0 that also reaches below row 198
    // is cut at both ends, so no row outside the image is ever written.
    int first_sprite_row = 0;
    int rows = 0;
    std::uint16_t offset = 0;
    if (y < 0) {
        first_sprite_row = -y;
        rows = std::min(h + y, SPRITE_BOTTOM_LIMIT);
        offset = static_cast<std::uint16_t>(x);
    } else {
        rows = y + h > SPRITE_BOTTOM_LIMIT ? SPRITE_BOTTOM_LIMIT - y : h;
        offset = image_offset(x, y);
    }
    saved = SavedRect{offset, static_cast<std::uint16_t>(w), static_cast<std::int16_t>(rows)};
    if (rows <= 0) return;

    const std::uint8_t* src = sprite.pixels + first_sprite_row * w;
    std::uint8_t* row = target.data() + offset;
    for (int r = 0; r < rows; ++r, src += w, row += IMAGE_PITCH) {
        // A select rather than a branch: every byte of the row is written back (unchanged where
        // the sprite is transparent or the target is at or above the threshold), so the loop has
        // no data-dependent jumps and the compiler turns it into vector compares and blends.
        for (int c = 0; c < w; ++c) {
            const std::uint8_t s = src[c];
            const std::uint8_t d = row[c];
            row[c] = (s != 0 && d < threshold) ? s : d;
        }
    }
}

void restore_rect(ImageView target, ConstImageView clean, const SavedRect& saved) {
    if (saved.height <= 0) return;
    assert(std::size_t{saved.offset} + (saved.height - 1) * IMAGE_PITCH + saved.width <=
           IMAGE_BYTES);
    std::size_t offset = saved.offset;
    for (int r = 0; r < saved.height; ++r, offset += IMAGE_PITCH)
        std::memcpy(target.data() + offset, clean.data() + offset, saved.width);
}

} // namespace md::gfx
