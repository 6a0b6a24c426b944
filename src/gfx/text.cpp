// Glyph lookup and draw_text with the 9x7 font.
#include "gfx/text.h"

#include <cassert>

namespace md::gfx {

std::uint8_t glyph_number(const Font& font, std::uint8_t code) {
    // Keeps the map index within 0..65; code 65, for example, reads entry 33.
    if (code < FIRST_MAPPED_CODE || code > LAST_MAPPED_CODE) return BLANK_GLYPH;
    return font.glyph_map[code - FIRST_MAPPED_CODE];
}

const std::uint8_t* glyph_bytes(const Font& font, std::uint8_t code) {
    const std::size_t g = glyph_number(font, code);
    assert(g < GLYPH_COUNT);
    return font.glyphs.data() + g * GLYPH_BYTES;
}

const std::uint8_t* draw_text(ImageView target, ConstImageView background, const Font& font,
                              const std::uint8_t* text, std::uint16_t start_offset) {
    // Wider than start_offset, so advancing along the text cannot wrap at 65,536.
    std::size_t cell = start_offset;
    // The code is read and the pointer advanced together, so at the NUL `text` already points past
    // it; an empty text draws nothing and returns text + 1.
    for (std::uint8_t code = *text++; code != 0; code = *text++, cell += TEXT_GLYPH_WIDTH) {
        assert(cell + (TEXT_GLYPH_HEIGHT - 1) * IMAGE_PITCH + TEXT_GLYPH_WIDTH <= IMAGE_BYTES);
        const std::uint8_t* glyph = glyph_bytes(font, code);
        std::size_t row = cell;
        for (int r = 0; r < TEXT_GLYPH_HEIGHT; ++r, row += IMAGE_PITCH) {
            for (int c = 0; c < TEXT_GLYPH_WIDTH; ++c) {
                const std::uint8_t g = *glyph++;
                // Writing the background under zero bytes means a new text fully replaces an older
                // one in the same cells.
                target[row + c] = g != 0 ? g : background[row + c];
            }
        }
    }
    return text;
}

} // namespace md::gfx
