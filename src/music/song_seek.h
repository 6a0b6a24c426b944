// Starting a tune part-way through: the block is played silently from its start to a row, so its
// channels hold what the player would have there, and the chip is then given the registers that
// playing would have left, with the sounding notes keyed again. Nothing here runs the clock.
#pragma once

#include "music/player_state.h"

#include <array>
#include <cstdint>

namespace md::music {

using ChipRegisters = std::array<std::uint8_t, 256>;

struct SeekResult {
    bool reached = false;      // false: the song never plays that row from its start
    ChipRegisters registers{}; // the chip's registers as playing to the row leaves them
    std::uint8_t depth_shadow = 0;
};

// Rewinds the bound `block` and plays it on a register file until its next tick is the row tick
// of order entry `order`, row `row`. A row the song never reaches from its start (jumps pass it
// by) is set directly, its channels as a rewind leaves them. `order` must be below the song
// length and `row` below 64.
SeekResult seek_to_row(TuneBlock& block, std::uint8_t order, std::uint8_t row);

// Makes `block` the player's current tune at the place `seek` left it: the chip takes the
// registers, each keyed channel keyed off and on again so its note starts afresh. The clock's
// countdown runs on.
void continue_at(Player& player, TuneBlock& block, const SeekResult& seek);

} // namespace md::music
