// Bitmap fonts and draw_text: 9x7 glyphs (63 bytes each) found through a 66-entry glyph map for
// the character codes 32..97. No clipping and no line wrapping: callers keep texts on the image.
#pragma once

#include "gfx/image.h"

#include <cstdint>
#include <span>

namespace md::gfx {

inline constexpr std::size_t GLYPH_MAP_BYTES = 66;
inline constexpr std::size_t GLYPH_BYTES = 63;
inline constexpr std::size_t GLYPH_COUNT = 60;
inline constexpr std::size_t GLYPH_SET_BYTES = GLYPH_BYTES * GLYPH_COUNT; // 3,780
inline constexpr std::uint8_t FIRST_MAPPED_CODE = 32;
inline constexpr std::uint8_t LAST_MAPPED_CODE = 97;
// Glyph 49 is the blank of the glyph map (space and the unmapped marks); any code outside the
// map draws it too.
inline constexpr std::uint8_t BLANK_GLYPH = 49;

inline constexpr int TEXT_GLYPH_WIDTH = 9;
inline constexpr int TEXT_GLYPH_HEIGHT = 7;

// A glyph map with its glyph set. TEXT_FONT glyphs are 7 rows of 9 bytes, SCROLL_FONT glyphs 9
// rows of 7 bytes; both use the same map.
struct Font {
    std::span<const std::uint8_t, GLYPH_MAP_BYTES> glyph_map;
    std::span<const std::uint8_t, GLYPH_SET_BYTES> glyphs;
};

// The glyph number for a character code: the map's entry for 32..97, BLANK_GLYPH for any other.
std::uint8_t glyph_number(const Font& font, std::uint8_t code);

// The first of the 63 bytes of the glyph for a character code.
const std::uint8_t* glyph_bytes(const Font& font, std::uint8_t code);

// Draws the NUL-terminated text with the 9x7 font, its first character's top-left pixel at
// start_offset; each glyph byte 0 takes the background's pixel. Returns the position just past
// the NUL, where a following text stored behind it begins.
const std::uint8_t* draw_text(ImageView target, ConstImageView background, const Font& font,
                              const std::uint8_t* text, std::uint16_t start_offset);

} // namespace md::gfx
