// restore_arrows and draw_arrows.
#include "gfx/arrows.h"

#include "gfx/fixed_point.h"

namespace md::gfx {

// Uses the rectangles left in the state by the previous draw, so it must run before draw_arrows
// hands the same ones to draw_sprite again.
void restore_arrows(const ArrowState& arrows, ImageView back_buffer, ConstImageView menu_picture) {
    restore_rect(back_buffer, menu_picture, arrows.left_rect);
    restore_rect(back_buffer, menu_picture, arrows.right_rect);
}

void draw_arrows(ArrowState& arrows, ImageView back_buffer, const SineTable& sine_table,
                 std::uint8_t selected_tune, const Sprite& left_arrow, const Sprite& right_arrow) {
    const auto y = static_cast<std::int16_t>(ARROW_FIRST_ROW + ARROW_ROW_SPACING * selected_tune);
    // Wraps within the table: phase 1020 goes on to 1033 and so to 9.
    arrows.arrow_phase =
        static_cast<std::uint16_t>((arrows.arrow_phase + ARROW_PHASE_STEP) % SINE_TABLE_ENTRIES);
    // The shift rounds down, also below zero: a cosine of 40000 gives 2, putting the arrows at
    // columns 37 and 219, while -1 gives -1, putting them at 34 and 222.
    const int w = sine_table[arrows.arrow_phase].cosine >> ARROW_SWING_SHIFT;
    draw_sprite(back_buffer, left_arrow, static_cast<std::int16_t>(LEFT_ARROW_COLUMN + w), y,
                DRAW_OVER_ALL, arrows.left_rect);
    draw_sprite(back_buffer, right_arrow, static_cast<std::int16_t>(RIGHT_ARROW_COLUMN - w), y,
                DRAW_OVER_ALL, arrows.right_rect);
}

} // namespace md::gfx
