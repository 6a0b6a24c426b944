// Binding a tune's module and starting a tune: the track table, the start position, the speed.
// Starting resets the chip (voice_driver.h); it leaves the clock and the level meters alone.
#pragma once

#include "music/module_check.h"
#include "music/player_state.h"

#include <cstdint>
#include <span>

namespace md::music {

// Makes `module` the block's module (its bytes must outlive the block) and zeroes the state.
void bind_tune(TuneBlock& block, const CheckedModule& module);
// The same for bytes not yet checked: validates them first; refused bytes leave the block with no
// module (a block without a module plays nothing).
ModuleCheck bind_tune(TuneBlock& block, std::span<const std::uint8_t> bytes);

// Chip reset, state zeroed, track table built, speed 6: play starts at order 0, row 0.
void player_start(Player& player, TuneBlock& block);
// The show's call: makes `block` the current tune and starts it.
void start_tune(Player& player, TuneBlock& block);
// Points the nine channels at the first entries of the tracks of the current order's pattern.
void load_order_tracks(TuneBlock& block);

} // namespace md::music
