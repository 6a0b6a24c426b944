// The exit: two white lines close in from the top and bottom edges one row per frame while the
// band between them keeps animating; after 35 frames the band fades to white over 64. Then the
// end picture with the slogan replaces the screen, fades in from white and holds; then quit.
#pragma once

#include "show/show.h"

#include <cstdint>

namespace md::show {

inline constexpr std::uint16_t COLLAPSE_LIMIT = 11200;
inline constexpr std::uint8_t LINE_COLOUR = 255;
inline constexpr int END_PICTURE_FRAMES = 280;

// In place of present_frame while collapse_offset is not 0: advance the transition (narrow the
// band, or fade it) and write the Screen: black margins, the two lines, the band.
void present_exit_frame(Show& show);
// The end picture's 280 frames, fading in from white; ends in quit_show.
[[noreturn]] void run_end_picture(Show& show);

} // namespace md::show
