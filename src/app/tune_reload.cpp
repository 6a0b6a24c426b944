/*
 * Swaps tune versions by preparing the new block completely, position included, before the old one
 * is let go.
 */
#include "app/tune_reload.h"

#include "music/player_start.h"
#include "music/song_seek.h"

namespace md::app {

PlayingTune bind_playing(ModuleSource source) {
    PlayingTune t{std::move(source)};
    music::bind_tune(*t.block, t.source.module);
    return t;
}

void continue_with(music::Player& player, PlayingTune& playing, PlayingTune next,
                   music::TickRatePair rate) {
    const music::PlayerState& s = playing.block->state;
    std::uint8_t order = s.order_index, row = s.row_index;
    if (order >= music::song_length(next.block->module)) order = row = 0;
    music::continue_at(player, *next.block, music::seek_to_row(*next.block, order, row));
    player.active_rate_pair = rate;
    // Only the block's pointer moves, so its address stays the same; the old block, which `s`
    // refers to, is freed here.
    playing = std::move(next);
}

} // namespace md::app
