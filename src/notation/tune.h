// The tune model that the notation and the module format both map onto: instruments, patterns as
// a 64 x 9 grid of cells, the order list, title and author. Plain data; no parsing or encoding
// here.
#pragma once

#include "music/module.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md::notation {

// The format's sizes as the music system defines them, as plain ints for the tools' loops.
inline constexpr int CHANNEL_COUNT = md::music::CHANNEL_COUNT;
inline constexpr int ROWS_PER_PATTERN = md::music::ROWS_PER_PATTERN;
inline constexpr int INSTRUMENT_SLOTS = md::music::INSTRUMENT_SLOTS;
inline constexpr int ORDER_SLOTS = md::music::ORDER_SLOTS;
inline constexpr int TRACK_TABLE_SIZE = md::music::TRACK_TABLE_SIZE;
inline constexpr int TEXT_FIELD_SIZE = md::music::TEXT_FIELD_SIZE; // title and author, NUL included
inline constexpr int INSTRUMENT_NAME_SIZE =
    md::music::INSTRUMENT_NAME_SIZE; // no NUL needed when full
inline constexpr int INSTRUMENT_REGISTER_COUNT = sizeof(md::music::InstrumentRegisters);
inline constexpr int MAX_PATTERNS = 255; // last_pattern + 1 is counted in 8 bits
inline constexpr int MAX_PARAMETER = 127;
// Positions inside a tune's block (its 1,314-byte player state, then the module) are 16-bit.
inline constexpr int PLAYER_STATE_SIZE = 1314;
inline constexpr int MAX_MODULE_SIZE = 65536 - PLAYER_STATE_SIZE;

// One row of one channel. An empty cell is a run row; anything else is a note event, even when
// every field is 0 (such an event still ends the channel's effect and resends its volume).
struct Cell {
    bool empty = true;
    std::uint8_t note = 0;       // 0 = none, 1..12 = C .. B, 13..15 = no pitch (?D ?E ?F)
    std::uint8_t octave = 0;     // 0..7
    std::uint8_t instrument = 0; // 0 = no change, 1..26
    std::uint8_t effect = 0;     // 0..15
    std::uint8_t parameter = 0;  // 0..127
    bool operator==(const Cell&) const = default;
};

using Column = std::array<Cell, ROWS_PER_PATTERN>;

struct Pattern {
    std::array<Column, CHANNEL_COUNT> channels{};
    int line = 0;                                  // the source line of its header (0 if decoded)
    std::array<int, ROWS_PER_PATTERN> row_lines{}; // the source line of each written row
};

// The 11 register images in record order: modulator 0x20, 0x40, 0x60, 0x80, 0xE0, carrier the
// same five, then the channel's 0xC0.
using Registers = std::array<std::uint8_t, INSTRUMENT_REGISTER_COUNT>;

struct Instrument {
    bool defined = false;
    std::string name; // at most 23 bytes
    Registers registers{};
    int line = 0;
};

struct Tune {
    std::string title;                                      // at most 23 bytes
    std::string author;                                     // at most 23 bytes
    std::array<Instrument, INSTRUMENT_SLOTS> instruments{}; // slot 0 is instrument number 1
    std::vector<Pattern> patterns;
    std::vector<std::uint8_t> order; // the played entries, 1..128 of them
    int order_line = 0;
};

} // namespace md::notation
