// The program constants of the resource set (black and white palettes, the glow ramp and cycle
// colours, the x-position table) and the stored forms of palettes and the end picture: stray top
// bits in the menu palette and glow ramp, the RawImage header. No artistic content lives here.
#pragma once

#include "bake/image.h"
#include "bake/palette_text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bake {

// GLOW_RAMP after the reduction to six bits: a blue ramp for entries 0..15, red, green, blue.
inline constexpr std::array<std::uint8_t, 48> GLOW_RAMP_VALUES = {
    0, 0,  0,  0, 1,  2,  1, 3,  6,  1,  5,  9,  2,  8,  12, 3,  10, 16, 4,  12, 19, 5,  14, 22,
    6, 16, 26, 7, 18, 29, 8, 21, 33, 11, 25, 38, 13, 28, 43, 17, 32, 48, 20, 36, 53, 24, 40, 58};

// CYCLE_COLOURS: the 16 colours entries 248 and 249 step through, 6-bit red, green, blue.
inline constexpr std::array<std::uint8_t, 48> CYCLE_COLOUR_VALUES = {
    10, 0,  7,  20, 5,  7,  30, 15, 10, 45, 25, 10, 50, 38, 15, 55, 48, 25, 60, 60, 45, 55, 60, 60,
    50, 50, 55, 35, 45, 50, 25, 35, 45, 20, 22, 40, 14, 12, 30, 10, 5,  20, 5,  3,  14, 0,  0,  0};

// The first sixteen RANDOM_X entries are fixed columns, the first rising sprites' own; the rest
// come from random_x().
inline constexpr std::array<std::uint16_t, 16> RANDOM_X_START = {
    105, 35, 154, 63, 168, 114, 216, 20, 180, 70, 100, 215, 181, 75, 157, 83};
inline constexpr int RANDOM_X_COUNT = 1024;
inline constexpr int RANDOM_X_MIN = 15;
inline constexpr int RANDOM_X_MAX = 224;

inline constexpr int MENU_PALETTE_STRAY_COMPONENTS = 232; // stored components above 63
inline constexpr int GLOW_RAMP_STRAY_COMPONENTS = 9;      // stored with the top two bits set

std::vector<std::uint8_t> start_palette(); // 256 x (0, 0, 0)
std::vector<std::uint8_t> white_palette(); // 256 x (63, 63, 63)
// GLOW_RAMP as stored: the values above with the top two bits set in nine components.
std::vector<std::uint8_t> glow_ramp_stored();
// MENU_PALETTE as stored: the text palette's 6-bit colours with stray top bits in 229 components
// of entries 0..254 (a fixed pseudo-random choice) and entry 255 as (64, 64, 64): 232 in all.
std::vector<std::uint8_t> menu_palette_stored(const PaletteText& palette);
// RANDOM_X: the sixteen given values, then a fixed pseudo-random sequence within 15..224.
std::vector<std::uint16_t> random_x();

// A RawImage: the "mhwanh" header (version 4, 320 x 200, 256 entries, -6, -5), the 8-bit
// palette and the pixels.
using Rgb8 = std::array<std::uint8_t, 3>;
std::vector<std::uint8_t> raw_image_bytes(const Image& pixels,
                                          const std::array<Rgb8, 256>& palette);

// The pseudo-random sequence behind the stray bits and RANDOM_X (a 32-bit linear congruential
// generator with the Numerical Recipes constants), so the output is the same on every machine.
struct FixedRandom {
    std::uint32_t state;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // A value in 0..n-1 from the high bits, which cycle far slower than the low ones.
    int below(int n) { return static_cast<int>((next() >> 16) % static_cast<std::uint32_t>(n)); }
};

} // namespace bake
