// The rows of a tune in the order they play, with the tick each starts on: follows the order
// list, position jumps (effect 5), pattern breaks (effect 6) and speed changes (effect 7) the way
// the sequencer does, until the song comes back to a row start it has played at the same speed.
// For previews and length figures; it produces no sound and tracks no pitch or volume.
#pragma once

#include "notation/tune.h"

#include <vector>

namespace tunec {

// tunec's own parts work in the notation's terms (Tune, Cell, the format's sizes).
using namespace md::notation;

struct PlayedRow {
    int order_index;
    int pattern;
    int row;
    long start_tick; // ticks from the song's first row tick
    int speed;       // ticks this row lasts
};

struct PlayThrough {
    std::vector<PlayedRow> rows;
    long total_ticks = 0; // up to the point where the song repeats
    int loop_row = 0;     // index into rows of the row the song goes on from after the end
    bool loops = true;    // false: stopped at the row limit before repeating
};

inline constexpr int DEFAULT_SPEED = 6;
inline constexpr int MAX_PLAYED_ROWS = 100000;

PlayThrough play_through(const Tune& tune);

} // namespace tunec
