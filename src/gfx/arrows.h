// The selector arrows: two small sprites beside the selected title, swinging toward it and away
// in mirror image, driven by the SineTable's cosine. They are restored and redrawn every frame.
#pragma once

#include "gfx/image.h"
#include "gfx/sine_table.h"
#include "gfx/sprite.h"

#include <cstdint>

namespace md::gfx {

inline constexpr int ARROW_FIRST_ROW = 58;   // row of title 0
inline constexpr int ARROW_ROW_SPACING = 15; // one title to the next
inline constexpr int LEFT_ARROW_COLUMN = 35;
inline constexpr int RIGHT_ARROW_COLUMN = 221;
inline constexpr std::uint16_t ARROW_PHASE_STEP = 13;

struct ArrowState {
    std::uint16_t arrow_phase = 0; // 0..1023
    SavedRect left_rect;
    SavedRect right_rect;
};

// Restores the left arrow's rectangle, then the right one's.
void restore_arrows(const ArrowState& arrows, ImageView back_buffer, ConstImageView menu_picture);

// Advances the phase by 13 and draws both arrows on the row of `selected_tune`, the left one at
// 35 + w and the right one at 221 - w, w = cosine >> 14.
void draw_arrows(ArrowState& arrows, ImageView back_buffer, const SineTable& sine_table,
                 std::uint8_t selected_tune, const Sprite& left_arrow, const Sprite& right_arrow);

} // namespace md::gfx
