// A tune played alone that can be replaced by a new version while it plays: each version is bound
// to a block of its own, and the next takes over at the row the player goes on to, as if it had
// been playing from the start. Nothing here watches files or runs the clock.
#pragma once

#include "app/module_source.h"
#include "music/player_state.h"

#include <memory>
#include <optional>

namespace md::app {

struct PlayingTune {
    ModuleSource source;
    std::unique_ptr<music::TuneBlock> block = std::make_unique<music::TuneBlock>();
};

// `source` bound to a block of its own (not yet the player's tune).
PlayingTune bind_playing(ModuleSource source);

// Puts `next` in place of `playing` at the order entry and row the player plays next, the
// channels as playing `next` to there leaves them and the sounding notes keyed again; from the
// start when `next` is shorter than that. `rate` paces the ticks from the next countdown on.
void continue_with(music::Player& player, PlayingTune& playing, PlayingTune next,
                   music::TickRatePair rate);

} // namespace md::app
