// Sprites drawn with vertical clipping and a priority threshold, and the restore of the rows a
// draw covered from a clean picture. There is no horizontal clipping: x stays the caller's duty.
#pragma once

#include "gfx/image.h"

#include <cstdint>
#include <span>

namespace md::gfx {

// A view of a Sprite record: 16-bit LE width, 16-bit LE height (each 1..255), then width x height
// pixel bytes row after row; 0 is transparent.
struct Sprite {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    const std::uint8_t* pixels = nullptr;
};

inline constexpr std::size_t SPRITE_HEADER_BYTES = 4;

// Reads the header of a Sprite record; the record must hold all its pixels.
Sprite sprite_from_bytes(std::span<const std::uint8_t> record);

// The rows one draw_sprite covered: offset of their top-left pixel, the width, and the number of
// rows drawn (0 or less: nothing to restore).
struct SavedRect {
    std::uint16_t offset = 0;
    std::uint16_t width = 0;
    std::int16_t height = 0;
};

// Rows below this one are never drawn (row 199 stays untouched).
inline constexpr int SPRITE_BOTTOM_LIMIT = 199;
// Thresholds in use: over everything but colour 255, and over the background colours 0..15 only.
inline constexpr std::uint8_t DRAW_OVER_ALL = 255;
inline constexpr std::uint8_t DRAW_OVER_BACKGROUND = 16;

// Draws the sprite with its top-left pixel at (x, y), clipped to rows 0..198. A pixel is stored
// only where the sprite byte is not 0 and the target's pixel is below `threshold`. Fills `saved`
// with the rows drawn. The caller keeps 0 <= x and x + width <= 320 (checked in debug builds).
void draw_sprite(ImageView target, const Sprite& sprite, std::int16_t x, std::int16_t y,
                 std::uint8_t threshold, SavedRect& saved);

// Copies the saved rows from the clean picture into the target at the same offsets.
void restore_rect(ImageView target, ConstImageView clean, const SavedRect& saved);

} // namespace md::gfx
