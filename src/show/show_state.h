// The show's shared state and the ports it drives. One Show value owns everything a run needs, so
// every test starts from a fresh one; nothing here is global.
#pragma once

#include "gfx/sprite.h"
#include "platform/dos_services.h"
#include "platform/keyboard_port.h"
#include "platform/opl_port.h"
#include "platform/vga_port.h"

#include <cstdint>

namespace md::show {

// The four platform interfaces, as handed in by a front end.
struct Ports {
    platform::VgaPort& vga;
    platform::KeyboardPort& keyboard;
    platform::DosServices& dos;
    platform::OplPort& opl;
};

// The presentation flow's own state, with the values it starts with.
struct ShowState {
    std::uint8_t selected_tune = 0;    // title that carries the selector arrows, 0..8
    std::uint8_t playing_tune = 0;     // tune that plays, 0..8
    std::uint8_t exit_started = 0;     // set by the first Escape read from the key queue
    std::uint16_t collapse_offset = 0; // 0 = exit not started, then a multiple of 320
    std::uint16_t exit_fade_step = 0;  // 0..256; non-zero also redirects the colour cycle
    std::uint16_t quit_requested = 0;  // set when the exit fade completes
    std::uint16_t end_fade_step = 0;   // 0..256, the end picture's fade-in
    std::uint16_t intro_fade_step = 0; // the intro's fade of colours 0..15
    std::uint32_t banner_position = 0; // 1/256 row
    std::int32_t banner_speed = 0;     // 1/256 row per frame
    gfx::SavedRect banner_rect;        // the banner's last drawing
};

} // namespace md::show
