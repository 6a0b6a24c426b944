// The module format: a read-only view over one tune's bytes and the operations that read it (order
// list, pattern table, instrument registers, track entries). It trusts its bytes: every module
// passes validate_module (module_check.h) before it is bound, and nothing here checks again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace md::music {

inline constexpr std::size_t CHANNEL_COUNT = 9;
inline constexpr std::uint8_t ROWS_PER_PATTERN = 64;
inline constexpr std::uint8_t INSTRUMENT_SLOTS = 26;
inline constexpr std::size_t ORDER_SLOTS = 128;
inline constexpr std::size_t TRACK_TABLE_SIZE = 576;
inline constexpr std::uint8_t NOTE_MAX = 12;

// Byte layout of a module; offsets count from its first byte, words are little-endian.
inline constexpr std::size_t TEXT_FIELD_SIZE = 24; // title at 0, author at 24, NUL-ended
inline constexpr std::size_t TITLE_OFFSET = 0;
inline constexpr std::size_t AUTHOR_OFFSET = 24;
inline constexpr std::size_t INSTRUMENT_TABLE_OFFSET = 48;
inline constexpr std::size_t INSTRUMENT_RECORD_SIZE = 34; // 23-byte name, 11 register images
inline constexpr std::size_t INSTRUMENT_NAME_SIZE = 23;
inline constexpr std::size_t SONG_LENGTH_OFFSET = 932;
inline constexpr std::size_t LAST_PATTERN_OFFSET = 933;
inline constexpr std::size_t ORDER_LIST_OFFSET = 934;
inline constexpr std::size_t PATTERN_TABLE_OFFSET = 1072; // also the size of the fixed header
inline constexpr std::size_t PATTERN_SIZE = 2 * CHANNEL_COUNT;

// A byte offset from the module's first byte. 32 bits: a module with many full tracks outgrows 16.
using Position = std::uint32_t;

// One note event, decoded.
struct Event {
    std::uint8_t note;       // 0 = none, 1..12 = C..B (13..15 do not name a note)
    std::uint8_t octave;     // 0..7, the chip's block
    std::uint8_t instrument; // 0 = no change, 1..26 (27..31 name no record)
    std::uint8_t effect;     // 0..15
    std::uint8_t parameter;  // 0..127
    bool operator==(const Event&) const = default;
};

// One track entry: a note event (3 bytes, one row) or a run of empty rows (1 byte).
struct TrackEntry {
    bool is_run;
    std::uint8_t run_rows; // rows of the run, 0..127 (0 only for the invalid byte 0x80)
    Event event;           // all zero for a run
    std::uint8_t length;   // 1 or 3
};

// The 11 register images of an instrument record, in record order.
struct InstrumentRegisters {
    std::uint8_t mod_character;       // modulator register 0x20
    std::uint8_t mod_level;           // modulator register 0x40: key scale level, total level
    std::uint8_t mod_attack_decay;    // modulator register 0x60
    std::uint8_t mod_sustain_release; // modulator register 0x80
    std::uint8_t mod_waveform;        // modulator register 0xE0
    std::uint8_t car_character;       // carrier register 0x20
    std::uint8_t car_level;           // carrier register 0x40
    std::uint8_t car_attack_decay;    // carrier register 0x60
    std::uint8_t car_sustain_release; // carrier register 0x80
    std::uint8_t car_waveform;        // carrier register 0xE0
    std::uint8_t feedback_connection; // channel register 0xC0: feedback, bit 0 connection
};

// A validated module's bytes; the bytes are static data owned elsewhere.
struct Module {
    std::span<const std::uint8_t> bytes;
};

std::uint16_t read_word(std::span<const std::uint8_t> bytes, std::size_t offset);

std::uint8_t song_length(const Module& m);
std::uint8_t last_pattern(const Module& m);
// Pattern number played at order entry i (0..127).
std::uint8_t order_pattern(const Module& m, std::size_t i);
// Track number of channel ch (0..8) in pattern p.
std::uint16_t pattern_track(const Module& m, std::size_t p, std::size_t ch);
// Position of the track_count word, directly behind the pattern table.
Position track_count_position(const Module& m);
std::uint16_t track_count(const Module& m);
// Register images of instrument n, 1..26.
InstrumentRegisters instrument_registers(const Module& m, std::uint8_t n);

// Tells a run from a note event at `at` and decodes it.
TrackEntry decode_event(const Module& m, Position at);
// From the first entry of a track to the position just behind it (the next track's number).
Position walk_track(const Module& m, Position first_entry);

} // namespace md::music
