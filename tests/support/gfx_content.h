// Small test content in the resource formats, built in a few lines: sprite records, a glyph map
// with its two glyph sets, a background picture in colours 0..15 and a RawImage.
#pragma once

#include "gfx/image.h"
#include "gfx/text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace md::test {

// A Sprite record (16-bit LE width and height, then the pixels) with pixel(col, row) for each
// pixel.
std::vector<std::uint8_t> make_sprite(int width, int height,
                                      const std::function<std::uint8_t(int, int)>& pixel);
// A sprite record of one colour.
std::vector<std::uint8_t> make_solid_sprite(int width, int height, std::uint8_t colour);

// The glyph map of the fonts: A..Z 0..25, digits 26..35, the marks . , ! ? ( ) = - * @ " ' /
// 36..48, the underscore 50, every other code of 32..97 the blank 49.
std::array<std::uint8_t, gfx::GLYPH_MAP_BYTES> make_glyph_map();

// A 9x7 text font in colours 251..253 in which only the listed glyphs have pictures (each a
// different pattern with some 0 bytes); the rest are blank.
std::array<std::uint8_t, gfx::GLYPH_SET_BYTES> make_text_glyphs(const std::vector<int>& drawn);
// The scroll font derived from a text font: glyph g's row i is its text glyph's column i, read
// top to bottom, with 251..253 recoloured 248..250.
std::array<std::uint8_t, gfx::GLYPH_SET_BYTES>
make_scroll_glyphs(const std::array<std::uint8_t, gfx::GLYPH_SET_BYTES>& text_glyphs);

// A background in colours 0..15 with some structure: pixel (x, y) = (x + 3y) mod 16.
gfx::Image make_background();

// A RawImage: "mhwanh" header, 8-bit palette component i = palette(i), pixels from `pixels`.
std::vector<std::uint8_t> make_raw_image(const std::function<std::uint8_t(int)>& palette,
                                         const gfx::Image& pixels);

} // namespace md::test
