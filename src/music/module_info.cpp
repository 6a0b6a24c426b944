// The song's loop found by playing it on a chip that takes every write and answers present, and
// the module's facts. Allocates freely: the commands call it before a run, never in the frame loop.
#include "music/module_info.h"

#include "platform/vga_port.h"

#include "music/module.h"
#include "music/module_check.h"
#include "music/player_start.h"
#include "music/sequencer.h"

#include <array>
#include <bitset>
#include <memory>

namespace md::music {
namespace {

// A chip that is present and keeps nothing.
class SilentChip : public platform::OplPort {
  public:
    void opl_select(std::uint8_t) override {}
    void opl_data(std::uint8_t) override {}
    std::uint8_t opl_status() override { return 0; }
};

std::uint64_t frames(std::uint8_t pair_byte) {
    return pair_byte == 0 ? 256 : pair_byte;
}

// The frame (1-based call) on which tick k (1-based) runs: intervals a, b, a, b, ...
std::uint64_t frame_of_tick(std::uint64_t k, TickRatePair rate) {
    const std::uint64_t a = frames(rate.a), b = frames(rate.b);
    return (k + 1) / 2 * a + k / 2 * b;
}

std::string text_field(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::string out;
    for (std::size_t i = 0; i < TEXT_FIELD_SIZE && bytes[offset + i] != 0; ++i) {
        const std::uint8_t c = bytes[offset + i];
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return out;
}

} // namespace

SongLoop song_loop(const CheckedModule& module, TickRatePair rate) {
    SilentChip chip;
    Player player{&chip};
    auto block = std::make_unique<TuneBlock>();
    bind_tune(*block, module);
    rewind_tune(player, *block);
    const PlayerState& s = block->state;
    std::vector<std::uint64_t> first_tick(ORDER_SLOTS * ROWS_PER_PATTERN, 0);
    // Every row tick plays one of at most 128 x 64 positions, so this ends within 8193 rows.
    for (std::uint64_t tick = 1;; ++tick) {
        if (s.ticks_left == 1) {
            const std::size_t position =
                s.order_index * std::size_t{ROWS_PER_PATTERN} + s.row_index;
            if (first_tick[position] != 0)
                return {frame_of_tick(first_tick[position], rate), frame_of_tick(tick, rate),
                        s.order_index, s.row_index};
            first_tick[position] = tick;
        }
        sequencer_tick(player, *block);
    }
}

ModuleFacts module_facts(const CheckedModule& module, TickRatePair rate) {
    const std::span<const std::uint8_t> bytes = module.bytes();
    const Module m{bytes};
    auto block = std::make_unique<TuneBlock>();
    SilentChip chip;
    Player player{&chip};
    bind_tune(*block, module);
    rewind_tune(player, *block);

    // Every entry of every track a played pattern names.
    std::bitset<TRACK_TABLE_SIZE> seen;
    std::bitset<32> instruments;
    std::bitset<16> effects;
    for (std::size_t i = 0; i < song_length(m); ++i) {
        for (std::size_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
            const std::uint16_t t = pattern_track(m, order_pattern(m, i), ch);
            if (seen[t]) continue;
            seen[t] = true;
            Position at = block->state.track_positions[t];
            for (unsigned rows = 0; rows < ROWS_PER_PATTERN;) {
                const TrackEntry e = decode_event(m, at);
                at += e.length;
                rows += e.is_run ? e.run_rows : 1;
                if (e.is_run) continue;
                if (e.event.instrument != 0) instruments[e.event.instrument] = true;
                if (e.event.effect != 0 || e.event.parameter != 0) effects[e.event.effect] = true;
            }
        }
    }
    ModuleFacts facts;
    facts.title = text_field(bytes, TITLE_OFFSET);
    facts.author = text_field(bytes, AUTHOR_OFFSET);
    facts.song_length = song_length(m);
    facts.patterns = last_pattern(m) + 1u;
    facts.tracks = track_count(m);
    for (int n = 1; n < 32; ++n)
        if (instruments[n]) facts.instruments.push_back(n);
    for (int n = 0; n < 16; ++n)
        if (effects[n]) facts.effects.push_back(n);
    facts.loop = song_loop(module, rate);
    facts.duration_seconds =
        facts.loop.return_frame == 0
            ? 0.0
            : static_cast<double>(facts.loop.return_frame - 1) / platform::FRAMES_PER_SECOND;
    return facts;
}

} // namespace md::music
