// Reading a module in place: header fields, order list, pattern table, instrument registers and
// the track entries. No bounds checks: the bytes have passed validate_module.
#include "music/module.h"

namespace md::music {

// Decodes fields straight from the module's bytes at computed offsets, with words low byte first.
// Tracks lie one behind another without an index, so finding one means starting at
// track_count_position and stepping over each track with walk_track.
std::uint16_t read_word(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint8_t song_length(const Module& m) {
    return m.bytes[SONG_LENGTH_OFFSET];
}

std::uint8_t last_pattern(const Module& m) {
    return m.bytes[LAST_PATTERN_OFFSET];
}

std::uint8_t order_pattern(const Module& m, std::size_t i) {
    return m.bytes[ORDER_LIST_OFFSET + i];
}

std::uint16_t pattern_track(const Module& m, std::size_t p, std::size_t ch) {
    // Pattern 2, channel 3 reads the word at 1072 + 36 + 6 = 1114.
    return read_word(m.bytes, PATTERN_TABLE_OFFSET + PATTERN_SIZE * p + 2 * ch);
}

Position track_count_position(const Module& m) {
    return static_cast<Position>(PATTERN_TABLE_OFFSET + PATTERN_SIZE * (last_pattern(m) + 1u));
}

std::uint16_t track_count(const Module& m) {
    return read_word(m.bytes, track_count_position(m));
}

InstrumentRegisters instrument_registers(const Module& m, std::uint8_t n) {
    // Instruments count from 1, so n = 0 must not get here. Instrument 1 has its registers at 48 +
    // 23 = 71.
    const std::uint8_t* r = &m.bytes[INSTRUMENT_TABLE_OFFSET + INSTRUMENT_RECORD_SIZE * (n - 1u) +
                                     INSTRUMENT_NAME_SIZE];
    return {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10]};
}

TrackEntry decode_event(const Module& m, Position at) {
    const std::uint8_t b = m.bytes[at];
    if (b & 0x80) return {true, static_cast<std::uint8_t>(b & 0x7F), {}, 1};
    const std::uint8_t high = m.bytes[at + 2];
    // The instrument number straddles two bytes: its top bit is bit 0 of the high byte. Bytes
    // 0x34, 0x59 give effect 4, instrument 19, octave 4 and note 5.
    const std::uint16_t w = read_word(m.bytes, at + 1);
    Event e{};
    e.parameter = b;
    e.effect = static_cast<std::uint8_t>(w & 0x000F);
    e.instrument = static_cast<std::uint8_t>((w >> 4) & 0x1F);
    e.octave = static_cast<std::uint8_t>((high >> 1) & 7);
    e.note = static_cast<std::uint8_t>(high >> 4);
    return {false, 0, e, 3};
}

Position walk_track(const Module& m, Position first_entry) {
    Position at = first_entry;
    std::uint8_t rows = 0; // at most 63 before a run of at most 127
    while (rows < ROWS_PER_PATTERN) {
        const TrackEntry entry = decode_event(m, at);
        // A run may reach beyond row 64; it still ends the track, and the next track starts right
        // behind it.
        rows = static_cast<std::uint8_t>(rows + (entry.is_run ? entry.run_rows : 1));
        at += entry.length;
    }
    return at;
}

} // namespace md::music
