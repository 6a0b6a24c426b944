// The PC keyboard's view of a physical key: the make code the keyboard controller shows at its
// port (scan code set 1; the base code of the extended keys, which follow their E0 prefix) and the
// entry the keyboard service queues for it in the shift state of the moment, as its non-extended
// read returns it (US layout). One table for every front end: a key is found by its USB HID usage
// (the number desktop scan codes carry) or by its standard name ("KeyA", "ArrowUp", the names
// browsers report). Shift keys, locks and the keys that read drops queue nothing.
#pragma once

#include "platform/keyboard_port.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace md::platform {

// The shift state a stroke is read in.
struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false, caps_lock = false, num_lock = false;
};

struct PcStroke {
    std::uint8_t make;
    std::optional<KeyRead> entry;
};

// How a key's shift column is chosen.
enum class KeyKind : std::uint8_t {
    Plain,  // the shift column with Shift held
    Letter, // the shift column with Shift or Caps Lock, not both
    Keypad, // the shift column (digits) with Num Lock or Shift, not both
};

// One physical key. Entries are written as the keyboard service hands them out, AH << 8 | AL
// (0x1E61: scan code 1Eh, character 'a'); 0 means the service queues nothing in that state.
struct PcKeyRow {
    std::uint16_t usage;   // USB HID usage, keyboard page
    std::string_view name; // standard physical key name
    std::uint8_t make;
    KeyKind kind;
    std::uint16_t normal, shift, ctrl, alt;
};

// Every key the PC keyboard has.
std::span<const PcKeyRow> pc_key_rows();

// The stroke of a key pressed in `mods`; looked up, nothing for keys the PC keyboard lacks.
PcStroke pc_stroke_of(const PcKeyRow& row, KeyModifiers mods);
std::optional<PcStroke> pc_stroke_for_usage(std::uint16_t usage, KeyModifiers mods);
std::optional<PcStroke> pc_stroke_for_name(std::string_view name, KeyModifiers mods);

} // namespace md::platform
