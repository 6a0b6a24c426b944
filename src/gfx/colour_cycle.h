// The colour cycle of the scroller's highlight and body colours (DAC entries 248 and 249): a new
// colour from a 16-colour table every second menu frame. During the exit fade the colour goes
// into the menu palette, the fade's source, instead of the DAC.
#pragma once

#include "gfx/image.h"
#include "platform/vga_port.h"

#include <cstdint>
#include <span>

namespace md::gfx {

inline constexpr std::uint8_t CYCLE_FIRST_ENTRY = 248; // 248 and 249
inline constexpr std::uint16_t CYCLE_PERIOD_FRAMES = 2;

struct ColourCycle {
    std::uint16_t cycle_countdown = CYCLE_PERIOD_FRAMES;
    std::uint16_t cycle_index = 0; // the colour is entry cycle_index mod 16
};

// Once per menu frame, before the retrace. Every second call takes the next colour of
// `cycle_colours`: to the DAC while exit_fade_step is 0, otherwise into menu_palette.
void cycle_colours_step(ColourCycle& cycle, platform::VgaPort& vga, Palette& menu_palette,
                        std::uint16_t exit_fade_step,
                        std::span<const std::uint8_t, COLOUR_SET_BYTES> cycle_colours);

} // namespace md::gfx
