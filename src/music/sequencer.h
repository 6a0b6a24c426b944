// The sequencer tick: row ticks read one row of all nine channels and move the song position on,
// the ticks between run the per-tick effects. It owns the order of the steps; what each effect
// does is in effects.h and what reaches the chip in voice_driver.h.
#pragma once

#include "music/player_state.h"

#include <cstdint>

namespace md::music {

// A note event that starts a note: a note and an effect other than tone portamento.
bool is_note_start(const Event& e);

// One tick of `block`; does nothing while the chip is absent or the block has no module.
void sequencer_tick(Player& player, TuneBlock& block);
// The row tick: every channel's entry of the current row, then the position moves on or jumps.
void process_row(Player& player, TuneBlock& block);
// The non-row tick: each channel's effect tick operation, except on channels in a run.
void run_tick_effects(Player& player, TuneBlock& block);
// Moves the position to the pending jump's order and row.
void apply_jump(Player& player, TuneBlock& block);
// Moves channel ch to row n (1..63) of its track without performing anything.
void skip_to_row(TuneBlock& block, int ch, std::uint8_t n);
// Past the last played order, back to order 0, row 0.
void check_song_end(TuneBlock& block);

} // namespace md::music
