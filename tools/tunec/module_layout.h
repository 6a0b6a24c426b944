// Byte offsets and encodings of the module format shared by the writer and the reader.
// Layout facts only; no reading or writing here.
#pragma once

#include "tune.h"

#include <cstdint>

namespace tunec {

inline constexpr int TITLE_OFFSET = 0;
inline constexpr int AUTHOR_OFFSET = 24;
inline constexpr int INSTRUMENT_TABLE_OFFSET = 48;
inline constexpr int INSTRUMENT_RECORD_SIZE = 34;
inline constexpr int SONG_LENGTH_OFFSET = 932;
inline constexpr int LAST_PATTERN_OFFSET = 933;
inline constexpr int ORDER_LIST_OFFSET = 934;
inline constexpr int PATTERN_TABLE_OFFSET = 1072; // behind the 10-byte order list tail
inline constexpr int PATTERN_SIZE = 2 * CHANNEL_COUNT;
inline constexpr std::uint8_t RUN_FLAG = 0x80;
inline constexpr int MAX_RUN_WRITTEN = ROWS_PER_PATTERN; // runs are written as 0x81..0xC0

// The 16-bit word of a note event: effect bits 0-3, instrument 4-8, octave 9-11, note 12-15.
inline std::uint16_t pack_event_word(const Cell& c) {
    return static_cast<std::uint16_t>((c.effect & 0x0F) | ((c.instrument & 0x1F) << 4) |
                                      ((c.octave & 7) << 9) | ((c.note & 0x0F) << 12));
}

inline Cell unpack_event(std::uint8_t parameter, std::uint16_t word) {
    Cell c;
    c.empty = false;
    c.parameter = parameter;
    c.effect = static_cast<std::uint8_t>(word & 0x0F);
    c.instrument = static_cast<std::uint8_t>((word >> 4) & 0x1F);
    c.octave = static_cast<std::uint8_t>((word >> 9) & 7);
    c.note = static_cast<std::uint8_t>(word >> 12);
    return c;
}

} // namespace tunec
