// The fixed-point formats of the graphics and the show, each stated once with its shift.
// Values are plain signed or unsigned integers; C++20 right shifts of negative values are
// arithmetic (rounding toward minus infinity), which is how every format converts back.
#pragma once

namespace md::gfx {

// Rising sprites: the top row in 1/64 pixel (16-bit signed); row = value >> RISE_SHIFT.
inline constexpr int RISE_SHIFT = 6;
inline constexpr int RISE_ONE_PIXEL = 1 << RISE_SHIFT;

// Intro banner: its fall in 1/256 row (32-bit); row = value >> BANNER_SHIFT.
inline constexpr int BANNER_SHIFT = 8;
inline constexpr int BANNER_ONE_ROW = 1 << BANNER_SHIFT;

// SineTable: 16.16 signed, 65536 stands for 1.0.
inline constexpr int SINE_SHIFT = 16;
inline constexpr int SINE_ONE = 1 << SINE_SHIFT;
// One rotation step multiplies by 32767 and 201 and shifts by 15 (a 1/32768 fraction).
inline constexpr int SINE_ROTATION_SHIFT = 15;
// The arrows' swing: the cosine >> 14 gives a whole column offset -4..3.
inline constexpr int ARROW_SWING_SHIFT = 14;

// Palette steps 0..256 where 256 means the target exactly: the product >> 8.
inline constexpr int FADE_SHIFT = 8;
inline constexpr int FADE_FULL_STEP = 1 << FADE_SHIFT;

} // namespace md::gfx
