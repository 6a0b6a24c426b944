// Building the text font from its art and deriving the scroller's lettering; see fonts.h.
#include "bake/fonts.h"

#include "bake/glyph_map.h"
#include "bake/texts.h"

namespace bake {

// Zero is the background in both fonts and must stay zero. Without the test, 0 - 3 would wrap in a
// byte to 253, the outline colour, so every empty pixel would be drawn. A body pixel of 252
// becomes 249.
std::uint8_t scroll_colour(std::uint8_t text_colour) {
    return text_colour == 0 ? 0 : static_cast<std::uint8_t>(text_colour - SCROLL_COLOUR_SHIFT);
}

// Faults go to `diag` and the loops carry on, so one run reports every missing or bad glyph. The
// font returned has its full size in any case, with the slot of a missing or rejected glyph left
// zero.
std::vector<std::uint8_t> text_font_from_art(const ArtFile& art, Diagnostics& diag) {
    std::vector<std::uint8_t> font(GLYPH_SLOTS * GLYPH_BYTES, 0);
    // One inclusive range, 251..253. `transparent_zero` keeps its default, so 0 passes too and a
    // glyph with no ink needs the separate test below.
    const ColourSet colours{{{TEXT_HIGHLIGHT, TEXT_OUTLINE}}};
    for (int g = 0; g < DRAWN_GLYPHS; ++g) {
        std::string name(1, character_of_glyph(g));
        const ArtBlock* block = art.find(name);
        if (!block) {
            diag.error({art.path, 0}, "the glyph of '" + name + "' (glyph " + std::to_string(g) +
                                          ") is not drawn");
            continue;
        }
        const Image& image = block->image;
        // The copy below writes as many bytes as the image holds, so only a 9 x 7 image may reach
        // it: 63 pixels fill one slot exactly.
        if (!check_image(image, "glyph '" + name + "'", TEXT_GLYPH_WIDTH, TEXT_GLYPH_HEIGHT,
                         colours, diag))
            continue;
        bool empty = true;
        for (std::uint8_t p : image.pixels) empty = empty && p == 0;
        if (empty) diag.error(image.origin, "the glyph of '" + name + "' is empty");
        std::copy(image.pixels.begin(), image.pixels.end(), font.begin() + g * GLYPH_BYTES);
    }
    // The reverse check catches blocks the glyph loop never asked for. A block named `_` is
    // refused because its glyph is 50, past the drawn ones.
    for (const ArtBlock& block : art.blocks)
        if (block.name.size() != 1 || !has_own_glyph(block.name[0]))
            diag.error(block.image.origin,
                       "art '" + block.name + "' is no character with a glyph of its own");
    return font;
}

// Transposes within each 63-byte slot, so glyph numbers stay the same in both fonts. The text
// pixel in column 2 of row 5 sits at 5 * 9 + 2 = 47 and moves to 2 * 7 + 5 = 19.
std::vector<std::uint8_t> scroll_font_from(const std::vector<std::uint8_t>& text_font) {
    std::vector<std::uint8_t> font(text_font.size(), 0);
    for (std::size_t base = 0; base + GLYPH_BYTES <= text_font.size(); base += GLYPH_BYTES)
        for (int i = 0; i < TEXT_GLYPH_WIDTH; ++i)      // scroll row = text column
            for (int j = 0; j < TEXT_GLYPH_HEIGHT; ++j) // scroll byte = text row
                font[base + i * TEXT_GLYPH_HEIGHT + j] =
                    scroll_colour(text_font[base + j * TEXT_GLYPH_WIDTH + i]);
    return font;
}

Image banner_from(const std::string& text, const std::vector<std::uint8_t>& text_font,
                  SourceRef origin) {
    std::string line = centred(text, BANNER_LENGTH);
    Image banner = Image::blank(BANNER_WIDTH, BANNER_HEIGHT, std::move(origin));
    for (int r = 0; r < BANNER_HEIGHT; ++r) {
        // Row 178 gives slice 0: character 0, column 0. Row 0 gives slice 178: character 19,
        // column 7. Twenty characters need 180 slices, so the last column of the last one falls
        // off the top.
        int slice = BANNER_HEIGHT - 1 - r; // counted from the bottom: character, then column
        std::size_t ch = static_cast<std::size_t>(slice / TEXT_GLYPH_WIDTH);
        int column = slice % TEXT_GLYPH_WIDTH;
        int g = ch < line.size() ? glyph_of(line[ch]) : BLANK_GLYPH;
        // A character outside the map gives -1, which would index before the font.
        if (g < 0) g = BLANK_GLYPH;
        for (int j = 0; j < BANNER_WIDTH; ++j)
            banner.at(j, r) = text_font[g * GLYPH_BYTES + j * TEXT_GLYPH_WIDTH + column];
    }
    return banner;
}

std::vector<std::uint8_t> scroll_image_from(const Image& banner) {
    std::vector<std::uint8_t> image(SCROLL_IMAGE_ROWS * BANNER_WIDTH, 0);
    // Both loops stop at the smaller of the two sizes, so a banner of another size is cut, not
    // written out of bounds.
    for (int r = 0; r < banner.height && r + SCROLL_IMAGE_FIRST_ROW < SCROLL_IMAGE_ROWS; ++r)
        for (int j = 0; j < BANNER_WIDTH && j < banner.width; ++j)
            image[(r + SCROLL_IMAGE_FIRST_ROW) * BANNER_WIDTH + j] = scroll_colour(banner.at(j, r));
    return image;
}

} // namespace bake
