// Row-level walk of the song position. A jump to a non-zero row still starts that row afresh
// here; the sequencer's skipping of runs does not change which rows play or how long they last.
#include "play_order.h"

#include <map>
#include <tuple>

namespace tunec {

PlayThrough play_through(const Tune& tune) {
    PlayThrough out;
    const int song_length = static_cast<int>(tune.order.size());
    int order_index = 0, row = 0, speed = DEFAULT_SPEED;
    long tick = 0;
    std::map<std::tuple<int, int, int>, int> seen; // (order, row, its speed) -> index in rows
    while (static_cast<int>(out.rows.size()) < MAX_PLAYED_ROWS) {
        const int pattern = tune.order[order_index];
        const Pattern& p = tune.patterns[pattern];
        bool jump = false;
        int jump_order = 0, jump_row = 0;
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            const Cell& c = p.channels[ch][row];
            if (c.empty) continue;
            if (c.effect == 7 && c.parameter >= 1 && c.parameter <= 31) speed = c.parameter;
            if (c.effect == 5) {
                jump = true;
                jump_order = c.parameter;
                jump_row = 0;
            }
            if (c.effect == 6) {
                jump = true;
                jump_order = (order_index + 1) & 0xFF;
                jump_row = c.parameter & 63;
            }
        }
        // The rest of the song depends only on the position and the speed this row plays at.
        auto [it, fresh] =
            seen.try_emplace({order_index, row, speed}, static_cast<int>(out.rows.size()));
        if (!fresh) {
            out.loop_row = it->second;
            out.total_ticks = tick;
            return out;
        }
        out.rows.push_back({order_index, pattern, row, tick, speed});
        tick += speed;
        if (jump) {
            order_index = jump_order;
            row = jump_row;
            if (order_index >= song_length) order_index = row = 0;
        } else if (++row == ROWS_PER_PATTERN) {
            row = 0;
            if (++order_index >= song_length) order_index = 0;
        }
    }
    out.total_ticks = tick;
    out.loops = false;
    return out;
}

} // namespace tunec
