// The two glyph sets and the lettering made from them: TEXT_FONT from its ASCII art, and the
// derived SCROLL_FONT (each glyph transposed and recoloured), BANNER_SPRITE (a line of text set
// sideways the way the scroller shows it) and SCROLL_IMAGE (the banner in the scroller's colours).
// Nothing here is drawn twice: everything after TEXT_FONT is computed from it.
#pragma once

#include "bake/ascii_art.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

inline constexpr int TEXT_GLYPH_WIDTH = 9;
inline constexpr int TEXT_GLYPH_HEIGHT = 7;
inline constexpr int BANNER_WIDTH = 7;
inline constexpr int BANNER_HEIGHT = 179;
inline constexpr int SCROLL_IMAGE_ROWS = 200;
inline constexpr int SCROLL_IMAGE_FIRST_ROW = 10; // the banner's rows 0..178 land on 10..188

// The text font's colours (highlight, body, outline) and the scroller's counterparts.
inline constexpr int TEXT_HIGHLIGHT = 251, TEXT_BODY = 252, TEXT_OUTLINE = 253;
inline constexpr int SCROLL_COLOUR_SHIFT = 3; // 251..253 become 248..250

// TEXT_FONT: 60 slots of 63 bytes; glyph g (0..48) from the art block named after its character
// (9 x 7, colours 251..253, not empty); slots 49..59 zero. Every block must belong to a glyph.
std::vector<std::uint8_t> text_font_from_art(const ArtFile& art, Diagnostics& diag);

// SCROLL_FONT: byte j of row i of glyph g is byte i of row j of the text glyph, recoloured.
std::vector<std::uint8_t> scroll_font_from(const std::vector<std::uint8_t>& text_font);

// BANNER_SPRITE's image: `text` (centred to 20 characters) set sideways as the scroller sets
// its text: the first character lowest, each glyph's left column below its right one.
Image banner_from(const std::string& text, const std::vector<std::uint8_t>& text_font,
                  SourceRef origin);

// SCROLL_IMAGE: 200 rows of 7 bytes, the banner on rows 10..188 in colours 248..250, else 0.
std::vector<std::uint8_t> scroll_image_from(const Image& banner);

// 251..253 to 248..250; 0 stays 0.
std::uint8_t scroll_colour(std::uint8_t text_colour);

} // namespace bake
