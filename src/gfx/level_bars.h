// The level bars: nine striped bars growing up from row 187 with a darkening reflection below,
// rebuilt every menu frame from the clean picture and the nine LevelMeters bytes handed in.
// The graphics only read the meters; the music system writes them.
#pragma once

#include "gfx/image.h"

#include <cstdint>
#include <span>

namespace md::gfx {

inline constexpr int LEVEL_CHANNELS = 9;
inline constexpr std::uint8_t LEVEL_MAX = 15;

// BAR_AREA: columns 249..292, rows 123..199.
inline constexpr int BAR_AREA_LEFT = 249;
inline constexpr int BAR_AREA_WIDTH = 44;
inline constexpr int BAR_AREA_TOP = 123;
inline constexpr int BAR_AREA_BOTTOM = 199;
inline constexpr int BAR_PITCH = 5; // left column of channel ch: 249 + 5 x ch
inline constexpr int BAR_WIDTH = 4;
inline constexpr int BAR_BASE_ROW = 187;
inline constexpr int BAR_STROKE_SPACING = 2; // strokes on every other row
inline constexpr std::uint8_t BAR_COLOUR = 128;
inline constexpr std::uint8_t REFLECTION_COLOUR_STEP = 2; // stroke k of the reflection: 128 + 2k

// Restores BAR_AREA from the menu picture and draws each channel's bar and reflection.
// A level above 15 (never written by the player) draws as 15.
void draw_level_bars(ImageView back_buffer, ConstImageView menu_picture,
                     std::span<const std::uint8_t, LEVEL_CHANNELS> level_meters);

} // namespace md::gfx
