// Composing the menu and end pictures for previews and rules; see compose.h.
#include "bake/compose.h"

#include "bake/glyph_map.h"
#include "bake/texts.h"

namespace bake {

// Later drawing covers earlier drawing, except where the target already holds `threshold` or more;
// with the default, only 255 is protected. Rows are limited to 0..198 without looking at the
// target's height, so the target needs at least 199 rows.
void draw_sprite_into(Image& target, const Image& sprite, int x, int y, int threshold) {
    for (int r = 0; r < sprite.height; ++r) {
        int ty = y + r;
        if (ty < 0 || ty > 198) continue;
        for (int c = 0; c < sprite.width; ++c) {
            int tx = x + c;
            std::uint8_t s = sprite.at(c, r);
            // The column limits must come before target.at(tx, ty), which would otherwise be asked
            // for a pixel outside the row.
            if (s == 0 || tx < 0 || tx >= target.width || target.at(tx, ty) >= threshold) continue;
            target.at(tx, ty) = s;
        }
    }
}

void draw_text_into(Image& target, const std::string& text, int offset,
                    const std::vector<std::uint8_t>& text_font) {
    for (char ch : text) {
        int g = glyph_of(ch);
        // An unknown character still takes up its 9 columns, as a blank.
        if (g < 0) g = BLANK_GLYPH;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 9; ++col) {
                std::uint8_t p = text_font[g * GLYPH_BYTES + row * 9 + col];
                // Offsets run through 320-pixel rows, so text passing the right edge continues at
                // the left, one row down. A negative offset wraps to a huge value and fails the
                // size test.
                std::size_t at = static_cast<std::size_t>(offset + row * 320 + col);
                if (p != 0 && at < target.pixels.size()) target.pixels[at] = p;
            }
        offset += 9;
    }
}

Image composed_menu(const ResourceSet& set) {
    // Drawn on a copy, which leaves the set unchanged.
    Image menu = set.menu_picture;
    draw_sprite_into(menu, set.top_sprite, TOP_SPRITE_X, TOP_SPRITE_Y);
    draw_sprite_into(menu, set.right_sprite, RIGHT_SPRITE_X, RIGHT_SPRITE_Y);
    for (std::size_t i = 0; i < set.titles.size() && i < TITLE_OFFSETS.size(); ++i)
        draw_text_into(menu, set.titles[i], TITLE_OFFSETS[i], set.text_font);
    return menu;
}

Image end_with_slogan(const ResourceSet& set, int slogan) {
    Image end = set.end_pixels;
    std::size_t first = static_cast<std::size_t>(slogan) * 2;
    if (first + 1 < set.slogan_lines.size()) {
        draw_text_into(end, set.slogan_lines[first], SLOGAN_FIRST_ROW * 320 + SLOGAN_COLUMN,
                       set.text_font);
        draw_text_into(end, set.slogan_lines[first + 1],
                       (SLOGAN_FIRST_ROW + 10) * 320 + SLOGAN_COLUMN, set.text_font);
    }
    return end;
}

} // namespace bake
