// The player's state: one PlayerState per tune (in its TuneBlock beside the tune's Module) and the
// player-wide Player (chip port, pending jump, depth bits, level meters, clock, current tune).
// Plain data only; the operations live in player_start.h, sequencer.h, effects.h and beyond.
#pragma once

#include "music/module.h"
#include "music/tick_rate.h"
#include "platform/opl_port.h"

#include <array>
#include <cstdint>

namespace md::music {

inline constexpr std::uint8_t DEFAULT_SPEED = 6;
inline constexpr std::uint8_t FULL_VOLUME = 63;

// What one channel's notes and effects leave behind.
struct ChannelState {
    std::uint8_t note;           // 1..12 the note that sounds; 0 before the first
    std::uint8_t octave;         // 0..7
    std::uint8_t instrument;     // 1..26 the last given; 0 before the first
    std::uint8_t effect;         // 0..15 of the last note event
    std::uint8_t parameter;      // 0..127 of the last note event
    std::uint8_t volume;         // 0..63, 63 = full
    std::uint8_t arpeggio_phase; // 0, 1, 2
    std::int16_t pitch_offset;   // linear-pitch offset built up by the slides
    std::uint16_t porta_target;  // linear pitch that tone portamento slides toward
    std::uint8_t porta_speed;    // last non-zero parameter of any effect
    bool operator==(const ChannelState&) const = default;
};

// The run-time state of one tune.
struct PlayerState {
    // Position of each stored track's first entry by track number; 0 = no such track.
    std::array<Position, TRACK_TABLE_SIZE> track_positions;
    std::array<Position, CHANNEL_COUNT> read_position;
    // Bit 7: in a run (or just moved by a jump), no tick effect. Bits 0..6: rows still to skip.
    std::array<std::uint8_t, CHANNEL_COUNT> skip_count;
    std::uint8_t order_index;
    std::uint8_t row_index;  // the row the next row tick processes
    std::uint8_t ticks_left; // ticks until the next row tick, never 0 between ticks
    std::uint8_t speed;      // ticks per row, 1..31
    Event current_event;     // the event the row tick is handling, shared by all channels
    std::array<ChannelState, CHANNEL_COUNT> channels;
    std::array<std::uint8_t, CHANNEL_COUNT> carrier_level;   // total level 0..63, 0 = loudest
    std::array<std::uint8_t, CHANNEL_COUNT> modulator_level; // total level 0..63
    bool operator==(const PlayerState&) const = default;
};

// One tune's storage: its running state and its module.
struct TuneBlock {
    PlayerState state;
    Module module; // empty until bind_tune accepts the bytes
};

struct PendingJump {
    std::uint8_t jump_pending;
    std::uint8_t jump_row;
    std::uint8_t jump_order;
};

// Per-channel level 0..15 for the level bars.
using LevelMeters = std::array<std::uint8_t, CHANNEL_COUNT>;

// Everything the player keeps for the whole run, one for the program. Player{&port} starts all
// else at zero.
struct Player {
    platform::OplPort* opl{};      // the chip's ports; only the voice driver uses them
    PendingJump pending_jump{};    // a jump found during the current row tick
    std::uint8_t depth_shadow{};   // register 0xBD as effect 9 last wrote it
    LevelMeters level_meters{};    // set on note starts, decayed by the clock
    bool player_enabled = false;   // once the chip has answered the presence probe
    std::uint8_t tick_countdown{}; // frames until the next tick; 0 stands for 256
    std::uint8_t rate_toggle{};    // which byte of the pair reloads the countdown next
    TickRatePair active_rate_pair{};
    TuneBlock* current_tune{}; // the tune the clock ticks; nullptr ticks nothing
};

} // namespace md::music
