// scroller_frame: character feed, the column's one-row move and its redraw.
#include "gfx/scroller.h"

#include <cassert>
#include <cstring>

namespace md::gfx {

ScrollerState make_scroller(std::span<const std::uint8_t, SCROLL_COLUMN_BYTES> scroll_image) {
    // The countdown keeps its default of 1, so the first scroller_frame loads a character before
    // it feeds a row.
    ScrollerState s;
    std::memcpy(s.scroll_column.data(), scroll_image.data(), SCROLL_COLUMN_BYTES);
    return s;
}

void scroller_frame(ScrollerState& scroller, ImageView back_buffer, ConstImageView menu_picture,
                    std::span<const std::uint8_t> scroll_text, const Font& scroll_font) {
    if (--scroller.scroll_countdown == 0) {
        scroller.scroll_countdown = SCROLL_FRAMES_PER_CHARACTER;
        assert(scroller.scroll_text_pos < scroll_text.size());
        std::uint8_t code = scroll_text[scroller.scroll_text_pos++];
        // The NUL takes no frames of its own: the first character is fetched in the same frame.
        if (code == 0) {
            scroller.scroll_text_pos = 0;
            code = scroll_text[scroller.scroll_text_pos++];
        }
        // Kept as an index rather than a pointer; the last glyph starts at 59 * 63 = 3717, well
        // within 16 bits.
        scroller.glyph_row_pos =
            static_cast<std::uint16_t>(glyph_bytes(scroll_font, code) - scroll_font.glyphs.data());
    }

    std::uint8_t* column = scroller.scroll_column.data();
    // Source and destination overlap, so this must be memmove; the bottom row drops off.
    std::memmove(column + SCROLL_WIDTH, column, SCROLL_COLUMN_BYTES - SCROLL_WIDTH);
    std::memcpy(column, scroll_font.glyphs.data() + scroller.glyph_row_pos, SCROLL_WIDTH);
    // Nine frames advance this by 9 * 7 = 63 bytes, one whole glyph, just as the countdown loads
    // the next one.
    scroller.glyph_row_pos += SCROLL_WIDTH;

    for (int r = 0; r < SCROLL_ROWS; ++r) {
        const std::size_t offset = image_offset(SCROLL_LEFT, r);
        const std::uint8_t* src = column + r * SCROLL_WIDTH;
        for (int j = 0; j < SCROLL_WIDTH; ++j)
            back_buffer[offset + j] = src[j] != 0 ? src[j] : menu_picture[offset + j];
    }
}

} // namespace md::gfx
