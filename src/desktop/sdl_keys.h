// SDL's keys as the PC keyboard reports them (platform/pc_key_map.h holds the table): SDL scan
// codes are USB HID usages, SDL's modifier bits become the shift state.
#pragma once

#include "platform/pc_key_map.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace md::desktop {

// The stroke of `key` pressed with the modifiers `mod` (SDL_Keymod bits: shift, ctrl, alt, caps
// and num lock); nothing for keys the PC keyboard has no make code for.
std::optional<platform::PcStroke> pc_stroke(SDL_Scancode key, std::uint16_t mod);

} // namespace md::desktop
