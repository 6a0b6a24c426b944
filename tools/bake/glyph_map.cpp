// The character map and the texts' character sets; see glyph_map.h.
#include "bake/glyph_map.h"

#include <string_view>

namespace bake {

// The marks with pictures, in glyph order from 36.
constexpr std::string_view MARKS = ".,!?()=-*@\"'/";

std::array<std::uint8_t, 66> glyph_map() {
    // The array starts uninitialised; the 66 codes of the loop fill each entry. None of them gives
    // -1, so the cast to a byte loses nothing.
    std::array<std::uint8_t, 66> map;
    for (int code = 32; code <= 97; ++code)
        map[code - 32] = static_cast<std::uint8_t>(glyph_of(static_cast<char>(code)));
    return map;
}

int glyph_of(char c) {
    if (c < 32 || c > 97) return -1;
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    // The position in MARKS is the glyph number less 36: `!` is at index 2 and gets glyph 38.
    // Reordering MARKS renumbers the glyphs.
    if (std::size_t m = MARKS.find(c); m != std::string_view::npos) return 36 + static_cast<int>(m);
    return c == '_' ? UNDERSCORE_GLYPH : BLANK_GLYPH;
}

// Inverse of `glyph_of` for 0..48. The range is the caller's duty, as 49 would index past the end
// of MARKS.
char character_of_glyph(int g) {
    if (g < 26) return static_cast<char>('A' + g);
    if (g < 36) return static_cast<char>('0' + (g - 26));
    return MARKS[static_cast<std::size_t>(g - 36)];
}

bool has_own_glyph(char c) {
    int g = glyph_of(c);
    return g >= 0 && g < DRAWN_GLYPHS;
}

bool allowed_in_text(char c) {
    return c == ' ' || has_own_glyph(c);
}

// Narrower than `allowed_in_text`: `?`, `=` and `/` have pictures but are refused here.
bool allowed_in_scroll_text(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" !\"'()*,-.@").find(c) != std::string_view::npos;
}

} // namespace bake
