// The two encodings the module writer and reader share beyond the music system's own view of the
// format (music/module.h): a note event's packed word, and a decoded event as a Cell.
#pragma once

#include "music/module.h"
#include "notation/tune.h"

#include <cstdint>

namespace md::notation {

inline constexpr std::uint8_t RUN_FLAG = 0x80; // bit 7 of an entry's first byte: a run of rows

// The 16-bit word of a note event: effect bits 0-3, instrument 4-8, octave 9-11, note 12-15.
inline std::uint16_t pack_event_word(const Cell& c) {
    return static_cast<std::uint16_t>((c.effect & 0x0F) | ((c.instrument & 0x1F) << 4) |
                                      ((c.octave & 7) << 9) | ((c.note & 0x0F) << 12));
}

inline Cell cell_of(const md::music::Event& e) {
    return Cell{false, e.note, e.octave, e.instrument, e.effect, e.parameter};
}

} // namespace md::notation
