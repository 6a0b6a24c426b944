// Palette cross-fades and the palette operations built on them: the glow fade of the background
// colours 0..15, the white flash, the masking of the stored palettes and the end picture's
// conversion. When each runs is the show's business; this only says what each does.
#pragma once

#include "gfx/image.h"

#include <cstdint>
#include <span>

namespace md::gfx {

// One displayed frame with the music running. The show implements it as wait_retrace followed
// by player_clock_frame; the graphics only count frames through it.
class FrameTicker {
  public:
    virtual ~FrameTicker() = default;
    virtual void frame() = 0;
};

// The palettes the program changes at run time (working copies of the stored ones) and the glow
// fade's step.
struct PaletteState {
    Palette
        menu_palette{};    // MENU_PALETTE: masked at start-up; 248/249 written during the exit fade
    ColourSet glow_ramp{}; // GLOW_RAMP: masked at start-up
    Palette end_palette{}; // the end picture's palette in 6 bits, filled by convert_end_palette
    std::uint16_t glow_step = 0; // 0..256 while the glow fade runs, then rests at 260
};

inline constexpr std::uint8_t DAC_MAX = 63;
inline constexpr int WHITE_FLASH_FRAMES = 5;

// Sends byte_count bytes to the DAC from first_entry: from[i] + ((to[i] - from[i]) * step >> 8),
// with a signed 8-bit difference and a signed 16-bit product. Step 0 is `from`, 256 is `to`.
void fade_palette(platform::VgaPort& vga, std::uint8_t first_entry, std::size_t byte_count,
                  std::uint16_t step, const std::uint8_t* from, const std::uint8_t* to);

// Once per menu frame: while glow_step <= 256, colours 0..15 from GLOW_RAMP toward the menu's at
// glow_step, then glow_step += 4.
void glow_fade_step(PaletteState& palettes, platform::VgaPort& vga);

// Sends 768 bytes of 63 from wherever the DAC index stands: every entry ends white.
void write_all_white(platform::VgaPort& vga);

// Restarts the glow fade, turns the DAC white, runs five frames through `frames`, then uploads
// the menu palette whole.
void white_flash(PaletteState& palettes, platform::VgaPort& vga, FrameTicker& frames);

// Reduces every component of the menu palette and the glow ramp to its low six bits, in place.
void mask_stored_palettes(PaletteState& palettes);

// end_palette[i] = the RawImage's 8-bit palette byte i >> 2, for all 768 bytes.
void convert_end_palette(PaletteState& palettes,
                         std::span<const std::uint8_t, RAW_IMAGE_BYTES> end_picture);

} // namespace md::gfx
