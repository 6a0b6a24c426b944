// The intro: the foreground colours fade in over 64 frames, then the background over 127 while
// the banner drops into the scroller's column and bounces; 330 more frames let it settle.
// Escape held at any intro frame quits at once.
#pragma once

#include "show/show.h"

#include <cstdint>

namespace md::show {

inline constexpr int INTRO_FOREGROUND_FRAMES = 64;
inline constexpr int INTRO_BACKGROUND_FRAMES = 127;
inline constexpr int INTRO_SETTLE_FRAMES = 330;

inline constexpr std::int32_t BANNER_GRAVITY = 47;   // 1/256 row per frame, each frame
inline constexpr std::uint32_t BANNER_FLOOR = 51000; // largest banner_position (1/256 row)
inline constexpr std::int16_t BANNER_COLUMN = 5;
inline constexpr int BANNER_LIFT = 187; // drawing row = position / 256 - 187

// The three stages; returns after the last frame (or quits when Escape is held).
void run_intro(Show& show);
// One frame of the banner: present the back buffer, erase the last drawing, fall, maybe bounce
// (three quarters of the speed back up), draw.
void drop_banner_step(Show& show);

} // namespace md::show
