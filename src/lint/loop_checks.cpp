// The loop point's row tick is compared on the first pass (loop_tick) and on the repeat
// (return_tick). A channel that starts a note there sounds the same on both passes; any other
// channel carries whatever the rows before left sounding.
#include "lint/loop_checks.h"

#include "lint/scale.h"
#include "lint/thresholds.h"

#include <algorithm>
#include <cstdio>

namespace md::lint {
namespace {

// The tick of the last note start on channel ch before tick `before`, or `before` when none.
std::size_t last_note_start(const TuneRun& run, int ch, std::size_t before) {
    for (std::size_t i = before; i-- > 0;)
        if (run.ticks[i].channels[ch].note_start) return i;
    return before;
}

} // namespace

Findings check_loop_carry(const TuneRun& run) {
    Findings out;
    if (run.return_tick == 0 || run.return_tick >= run.ticks.size()) return out;
    const Tick& first = run.ticks[run.loop_tick];
    const Tick& again = run.ticks[run.return_tick];
    // The levels are taken from the tick after the loop row's first one where there is one: the
    // first tick takes in the few milliseconds before the row's own writes reach the chip, so a
    // held note that the loop row silences (volume 0, a key-off) would still count as carried.
    const std::size_t first_at =
        run.loop_tick + 1 < run.return_tick ? run.loop_tick + 1 : run.loop_tick;
    const std::size_t again_at =
        run.return_tick + 1 < run.ticks.size() ? run.return_tick + 1 : run.return_tick;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (first.channels[ch].note_start) continue;
        const ChannelTick& a = run.ticks[first_at].channels[ch];
        const ChannelTick& b = run.ticks[again_at].channels[ch];
        const float louder = std::max(a.level_db, b.level_db);
        if (louder < LIMITS.audible_db || std::abs(a.level_db - b.level_db) <= LIMITS.loop_carry_db)
            continue;
        const bool on_repeat = b.level_db > a.level_db;
        const std::size_t from =
            last_note_start(run, ch, on_repeat ? run.return_tick : run.loop_tick);
        Finding f;
        f.check = "carried note at the loop";
        f.pattern = first.pattern;
        f.row = first.row;
        f.channel = ch;
        f.seconds = seconds_at(again.first_sample);
        char text[200];
        const Tick& origin = run.ticks[from < run.ticks.size() ? from : run.return_tick];
        std::snprintf(
            text, sizeof text,
            "%s %s at %.0f dB on the %s, %.0f dB on the %s (the note from order %d "
            "row %d; limit %.0f dB apart)",
            on_repeat ? "a held" : "a", note_name(on_repeat ? b.pitch_hz : a.pitch_hz).c_str(),
            louder, on_repeat ? "repeat" : "first pass", std::min(a.level_db, b.level_db),
            on_repeat ? "first pass" : "repeat", origin.order, origin.row, LIMITS.loop_carry_db);
        f.detail = text;
        out.push_back(f);
    }
    return out;
}

} // namespace md::lint
