// Start-up composition: the slogan chosen from the time of day and written into the end picture,
// and the menu picture composed from the stored background, the two large sprites and the nine
// titles. Each runs once, before the first frame; nothing draws into these pictures afterwards.
#pragma once

#include "show/show.h"

#include <cstdint>

namespace md::show {

inline constexpr std::uint16_t SLOGAN_LINE1_OFFSET = 43220; // row 135, column 20
inline constexpr std::uint16_t SLOGAN_LINE2_OFFSET = 46420; // row 145, column 20
inline constexpr std::int16_t TOP_SPRITE_X = 45, TOP_SPRITE_Y = 0;
inline constexpr std::int16_t RIGHT_SPRITE_X = 231, RIGHT_SPRITE_Y = 30;

// Reads the clock's hundredths until their low four bits are 0..11 and returns that value.
std::uint8_t choose_slogan(Show& show);
// Draws slogan `index`'s two lines into the end picture's pixels.
void draw_slogan(Show& show, std::uint8_t index);
// Draws the two large sprites, then the titles of the title table, into the menu picture.
void compose_menu_picture(Show& show);

} // namespace md::show
