// The program frame: the one frame pacer, the raw Escape test and the single way out.
// It knows the order of things, not how any phase draws or plays.
#pragma once

#include "show/show_state.h"

namespace md::show {

// Returns once per display frame, at the end of a vertical retrace: called during a retrace it
// returns when that retrace ends, called during the display period at the end of the next one.
void wait_retrace(platform::VgaPort& vga);

// True while the keyboard's last scan code is Escape's make code.
bool escape_held(platform::KeyboardPort& keyboard);

} // namespace md::show
