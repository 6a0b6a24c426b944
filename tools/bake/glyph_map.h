// The character map shared by both fonts (character codes 32..97 to glyph numbers) and the
// character sets the texts may use. It builds no glyph pictures: fonts.h does.
#pragma once

#include <array>
#include <cstdint>

namespace bake {

inline constexpr int GLYPH_BYTES = 63;  // 9 x 7 (text) or 7 x 9 (scroll) pixels
inline constexpr int GLYPH_SLOTS = 60;  // slots per glyph set
inline constexpr int DRAWN_GLYPHS = 49; // glyphs 0..48 have pictures, 49..59 are empty
inline constexpr int BLANK_GLYPH = 49;  // space and the codes without a picture
inline constexpr int UNDERSCORE_GLYPH = 50;

// GLYPH_MAP: entry n is the glyph of character code n + 32, for codes 32..97.
std::array<std::uint8_t, 66> glyph_map();

// The glyph of `c`, or -1 for a code outside 32..97.
int glyph_of(char c);
// The character whose glyph is g (0..48).
char character_of_glyph(int g);
// True for the characters with a picture of their own: A..Z, 0..9 and . , ! ? ( ) = - * @ " ' /
bool has_own_glyph(char c);
// Titles, slogans, the banner and the sign-off: the characters with a glyph of their own and the
// space.
bool allowed_in_text(char c);
// The scroll text: capitals, digits, the space and ! " ' ( ) * , - . @ only.
bool allowed_in_scroll_text(char c);

} // namespace bake
