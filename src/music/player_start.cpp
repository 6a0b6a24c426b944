// bind_tune, rewind_tune, start_tune, switch_to_tune and load_order_tracks.
#include "music/player_start.h"

#include "music/voice_driver.h"

namespace md::music {

// Attaches a module to a block and prepares it for play. Binding comes first, then rewind_tune
// resets the chip and indexes the tracks, and only then can load_order_tracks look up positions.
void bind_tune(TuneBlock& block, const CheckedModule& module) {
    block.state = PlayerState{};
    block.module = Module{module.bytes()};
}

ModuleCheck bind_tune(TuneBlock& block, std::span<const std::uint8_t> bytes) {
    ModuleCheck check = validate_module(bytes);
    if (check.module) {
        bind_tune(block, *check.module);
    } else {
        // A failed check leaves an empty module, for which rewind_tune skips the track walk.
        block.state = PlayerState{};
        block.module = Module{};
    }
    return check;
}

void rewind_tune(Player& player, TuneBlock& block) {
    opl_reset(player);
    PlayerState& s = block.state;
    // Clears the whole state, so the positions and speeds must be filled in after this.
    s = PlayerState{};
    const Module& m = block.module;
    if (!m.bytes.empty()) {
        Position at = track_count_position(m);
        const std::uint16_t count = track_count(m);
        at += 2;
        for (std::uint16_t k = 0; k < count; ++k) {
            const std::uint16_t number = read_word(m.bytes, at);
            at += 2;
            // Stores the position behind the number word, where the track's first entry lies.
            s.track_positions[number] = at;
            at = walk_track(m, at);
        }
    }
    s.ticks_left = DEFAULT_SPEED;
    s.speed = DEFAULT_SPEED;
}

void start_tune(Player& player, TuneBlock& block, TickRatePair rate) {
    player.active_rate_pair = rate;
    player.tick_countdown = rate.a;
    player.rate_toggle = 0;
    player.current_tune = &block;
    rewind_tune(player, block);
}

// Unlike start_tune, leaves tick_countdown and rate_toggle alone: the running interval finishes
// before the new rate takes over.
void switch_to_tune(Player& player, TuneBlock& block, TickRatePair rate) {
    player.active_rate_pair = rate;
    player.current_tune = &block;
    rewind_tune(player, block);
}

void load_order_tracks(TuneBlock& block) {
    PlayerState& s = block.state;
    const std::uint8_t p = order_pattern(block.module, s.order_index);
    for (std::size_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
        s.read_position[ch] = s.track_positions[pattern_track(block.module, p, ch)];
        // A skip left from the previous track would delay the new one.
        s.skip_count[ch] = 0;
    }
}

} // namespace md::music
