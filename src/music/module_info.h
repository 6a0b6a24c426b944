// Facts about a checked module, read by the commands that show or record one: the texts, the
// counts, the instruments and effects its played tracks use, and where the song first comes back
// to a position it has played. Nothing here touches a real chip or formats text.
#pragma once

#include "music/module_check.h"
#include "music/tick_rate.h"

#include <cstddef>
#include <cstdint>
#include <string>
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

SongLoop song_loop(const CheckedModule& module, TickRatePair rate);

struct ModuleFacts {
    std::string title, author; // printable ASCII, '?' for anything else
    std::size_t song_length = 0, patterns = 0, tracks = 0;
    std::vector<int> instruments, effects; // used by the tracks the song plays, ascending
    SongLoop loop{};                       // at the rate the facts were taken at
    double duration_seconds = 0;           // play before the song first comes back
};

// The module's facts, the song played once (on a silent chip) at `rate` to find its loop.
ModuleFacts module_facts(const CheckedModule& module, TickRatePair rate);

} // namespace md::music
