// cycle_colours_step.
#include "gfx/colour_cycle.h"

#include <cstring>

namespace md::gfx {

void cycle_colours_step(ColourCycle& cycle, platform::VgaPort& vga, Palette& menu_palette,
                        std::uint16_t exit_fade_step,
                        std::span<const std::uint8_t, COLOUR_SET_BYTES> cycle_colours) {
    // Starting from 2, the first call only counts down and the second changes the colour. The
    // countdown must not be 0 on entry, or it would wrap to 65,535.
    if (--cycle.cycle_countdown != 0) return;
    ++cycle.cycle_index; // wraps at 65,536 by its type; 65,536 is a multiple of 16
    const std::uint8_t* colour = cycle_colours.data() + 3 * (cycle.cycle_index % 16);
    if (exit_fade_step == 0) {
        // Both entries get the same colour, sent as one run of six bytes.
        std::uint8_t both[6];
        std::memcpy(both, colour, 3);
        std::memcpy(both + 3, colour, 3);
        vga.set_dac_entries(CYCLE_FIRST_ENTRY, both, sizeof both);
    } else {
        // Entry 248 starts at byte 744; the DAC itself is left alone in this branch.
        std::uint8_t* entries = menu_palette.data() + 3 * CYCLE_FIRST_ENTRY;
        std::memcpy(entries, colour, 3);
        std::memcpy(entries + 3, colour, 3);
    }
    cycle.cycle_countdown = CYCLE_PERIOD_FRAMES;
}

} // namespace md::gfx
