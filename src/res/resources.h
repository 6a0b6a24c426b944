// The visual resource set: pictures, sprites, fonts, palettes, texts and small tables, generated
// from assets/ by tools/bake at build time and linked in (nothing is read from files at run time).
// All read-only: the show works on its own copies of the four it changes (MENU_PICTURE,
// END_PICTURE, MENU_PALETTE, GLOW_RAMP). The tunes are declared in tunes.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace md::res {

// Picture: 320 x 200 palette indices, row-major; the menu backdrop uses colours 0..15 only.
extern const std::uint8_t MENU_PICTURE[64000];
// RawImage: 32-byte "mhwanh" header (big-endian fields), 256 x 8-bit (r, g, b) from byte 32,
// 320 x 200 pixels from byte 800; pixels never 255, palette entry 0 black.
extern const std::uint8_t END_PICTURE[64800];

// Sprites: 16-bit LE width, 16-bit LE height, then width x height pixels; 0 is transparent.
extern const std::uint8_t TOP_SPRITE[8604];       // 172 x 50, colours 17..31
extern const std::uint8_t RIGHT_SPRITE[11930];    // 89 x 134, colours 33..95
extern const std::uint8_t BANNER_SPRITE[1257];    // 7 x 179, colours 251..253
extern const std::uint8_t LEFT_ARROW_SPRITE[39];  // 5 x 7, colours 252, 253
extern const std::uint8_t RIGHT_ARROW_SPRITE[39]; // 5 x 7, colours 252, 253
// Layers 0..3: 22 x 21, 18 x 17, 15 x 13, 11 x 10 (466, 310, 199, 114 bytes), colours 138..152.
extern const std::array<std::span<const std::uint8_t>, 4> RISING_SPRITES;

// Fonts: 60 glyph slots of 63 bytes; glyphs 49..59 are empty.
extern const std::uint8_t
    TEXT_FONT[3780]; // 7 rows of 9, colours 251..253 (highlight, body, outline)
extern const std::uint8_t SCROLL_FONT[3780]; // 9 rows of 7: TEXT_FONT transposed, colours 248..250
extern const std::uint8_t GLYPH_MAP[66];     // glyph number of character code 32 + n

// Texts.
extern const std::uint8_t SLOGANS[768]; // 12 x (31 characters, NUL, 31 characters, NUL)
extern const std::uint8_t
    TITLE_TABLE[200]; // 16-bit count 9, then 9 x (16-bit offset, 19 chars, NUL)
// 1,897 characters and the NUL at which the scroller starts over. The scroller takes any length;
// the fixed size is the resource set's, whose every table has a size that bake checks.
extern const std::uint8_t SCROLL_TEXT[1898];
extern const std::uint8_t SIGN_OFF[40]; // "\n", 35 characters, "\n\r$", NUL

// The scroller buffer's first contents: 200 rows of 7, BANNER_SPRITE on rows 10..188 in 248..250.
extern const std::uint8_t SCROLL_IMAGE[1400];

// Palettes: 256 x (r, g, b), 6-bit components.
extern const std::uint8_t START_PALETTE[768]; // all black
extern const std::uint8_t WHITE_PALETTE[768]; // all (63, 63, 63)
// As stored: 232 components carry stray top bits (entry 255 is 64, 64, 64); mask with 63 to use.
extern const std::uint8_t MENU_PALETTE[768];
// Entries 0..15 of the glow, as stored: nine components have the top two bits set; mask with 63.
extern const std::uint8_t GLOW_RAMP[48];
extern const std::uint8_t CYCLE_COLOURS[48]; // 16 colours for entries 248 and 249, used as stored

// Start and respawn columns of the rising sprites, each 15..224.
extern const std::uint16_t RANDOM_X[1024];

} // namespace md::res
