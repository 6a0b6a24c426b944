// SDL's keys as the PC keyboard reports them: the make code the keyboard controller shows at its
// port (scan code set 1; the base code of the extended keys, which follow their E0 prefix) and
// the entry the keyboard service queues for it in the shift state of the moment, as its
// non-extended read returns it (US layout). Shift keys, locks and the keys that read drops
// queue nothing. SDL scan codes name physical keys, as make codes do.
#pragma once

#include "platform/keyboard_port.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace md {

struct PcStroke {
    std::uint8_t make;
    std::optional<KeyRead> entry;
};

// The stroke of `key` pressed with the modifiers `mod` (SDL_Keymod bits: shift, ctrl, alt, caps
// and num lock); nothing for keys the PC keyboard has no make code for.
std::optional<PcStroke> pc_stroke(SDL_Scancode key, std::uint16_t mod);

} // namespace md
