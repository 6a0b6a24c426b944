// Facts about a validated module for the `info` command and for recording tools: the texts, the
// counts, the instruments and effects its played tracks use, and how long the song plays before
// it first comes back to a position it has played. Nothing here touches a real chip.
#pragma once

#include "music/tick_rate.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace md::music {

// Where a song first comes back to a row position (order, row) it has played, counting jumps, as
// played from start_tune with tick_countdown = rate.a and rate_toggle = 0. Frames are the 1-based
// calls of player_clock_frame.
struct SongLoop {
    std::uint64_t loop_frame;   // the frame whose row tick first played the returning position
    std::uint64_t return_frame; // the frame whose row tick plays it again
    std::uint8_t loop_order;    // the returning position
    std::uint8_t loop_row;
};

// Precondition for all three: validate_module(bytes).ok.
SongLoop song_loop(std::span<const std::uint8_t> bytes, TickRatePair rate);
// Seconds of play before the song first comes back: the return_frame - 1 frames played before.
double song_duration_seconds(std::span<const std::uint8_t> bytes, TickRatePair rate);
// "name: value" facts in order: title, author, song length, patterns, tracks, instruments used,
// effects used, duration, loop (the length of one pass and where it starts).
std::vector<std::pair<std::string, std::string>>
describe_module(std::span<const std::uint8_t> bytes, TickRatePair rate);

} // namespace md::music
