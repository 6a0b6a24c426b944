// The side scroller: a text fed one 7-pixel glyph row per frame into the top of a 200-row column
// buffer that moves down a row per frame, redrawn whole into columns 5..11 every menu frame.
// It never restarts: a tune switch or the exit leave it running on.
#pragma once

#include "gfx/image.h"
#include "gfx/text.h"

#include <array>
#include <cstdint>
#include <span>

namespace md::gfx {

inline constexpr int SCROLL_LEFT = 5;
inline constexpr int SCROLL_WIDTH = 7;
inline constexpr int SCROLL_ROWS = 200;
inline constexpr std::size_t SCROLL_COLUMN_BYTES = SCROLL_WIDTH * SCROLL_ROWS; // 1,400
inline constexpr std::uint8_t SCROLL_FRAMES_PER_CHARACTER = 9;

struct ScrollerState {
    // 200 rows of 7 bytes, row 0 at the top; byte j of row r is pixel (5 + j, r). Starts as
    // SCROLL_IMAGE.
    std::array<std::uint8_t, SCROLL_COLUMN_BYTES> scroll_column{};
    std::uint8_t scroll_countdown =
        1; // frames before the next character; the first frame takes one
    std::uint16_t scroll_text_pos = 0; // index of the next character of the text
    std::uint16_t glyph_row_pos = 0;   // byte index in the scroll font of the next row to feed
};

// A scroller at its start, its column holding the given first contents.
ScrollerState make_scroller(std::span<const std::uint8_t, SCROLL_COLUMN_BYTES> scroll_image);

// One menu frame: maybe take the next character of `scroll_text` (NUL-terminated; after the NUL
// it starts again at the first character), move the column down a row, feed one glyph row of
// `scroll_font` at the top, and draw the column into the back buffer with the menu picture
// showing where the column holds 0.
void scroller_frame(ScrollerState& scroller, ImageView back_buffer, ConstImageView menu_picture,
                    std::span<const std::uint8_t> scroll_text, const Font& scroll_font);

} // namespace md::gfx
