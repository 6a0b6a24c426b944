// Binding a tune's module and starting a tune: the track table, the start position, the speed.
// Starting resets the chip (voice_driver.h); it leaves the clock and the level meters alone.
#pragma once

#include "music/module_check.h"
#include "music/player_state.h"
#include "music/tick_rate.h"

#include <cstdint>
#include <span>

namespace md::music {

// Makes `module` the block's module (its bytes must outlive the block) and zeroes the state.
void bind_tune(TuneBlock& block, const CheckedModule& module);
// The same for bytes not yet checked: validates them first; refused bytes leave the block with no
// module (a block without a module plays nothing).
ModuleCheck bind_tune(TuneBlock& block, std::span<const std::uint8_t> bytes);

// Chip reset, state zeroed, track table built, speed 6: the block plays from order 0, row 0. The
// player's clock and current tune are left alone.
void rewind_tune(Player& player, TuneBlock& block);
// Makes `block` the current tune and rewinds it, its ticks paced by `rate` from a fresh countdown:
// the pair's first byte, then its second, and so on.
void start_tune(Player& player, TuneBlock& block, TickRatePair rate);
// The same while the clock runs on: the countdown under way is kept, and `rate` takes over when
// it next reloads (the menu switches tunes this way).
void switch_to_tune(Player& player, TuneBlock& block, TickRatePair rate);
// Points the nine channels at the first entries of the tracks of the current order's pattern.
void load_order_tracks(TuneBlock& block);

} // namespace md::music
