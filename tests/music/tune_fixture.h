// A fresh Player on a recording chip with one bound tune, for the music tests.
#pragma once

#include "music/player_start.h"
#include "music/sequencer.h"
#include "support/module_builder.h"
#include "support/recording_ports.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace md::test {

struct TuneFixture {
    RecordingOpl chip;
    music::Player player{&chip};
    Bytes bytes;
    music::TuneBlock block{};

    // Binds and starts the module (asserting it is valid), then forgets the reset's accesses.
    void start(const ModuleBuilder& builder) {
        bytes = builder.build();
        const music::ModuleCheck check = music::bind_tune(block, bytes);
        ASSERT_TRUE(check.ok) << check.message;
        music::start_tune(player, block, music::TickRatePair{}); // the tests drive the clock
        chip.clear();
    }
    // Runs n sequencer ticks.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) music::sequencer_tick(player, block);
    }
    // Runs ticks up to and including the next row tick.
    void next_row() {
        while (block.state.ticks_left != 1) music::sequencer_tick(player, block);
        music::sequencer_tick(player, block);
    }
    music::PlayerState& state() { return block.state; }
    music::ChannelState& channel(int ch) { return block.state.channels[ch]; }
};

// The (register, value) pairs written to one register, in order.
inline std::vector<std::uint8_t> values_written(const RecordingOpl& chip, std::uint8_t reg) {
    std::vector<std::uint8_t> out;
    for (auto [r, v] : chip.writes())
        if (r == reg) out.push_back(v);
    return out;
}

// The linear pitches written to channel ch, decoded from its A0/B0 register pairs (B0 writes with
// key-on set that follow an A0 write).
inline std::vector<int> pitches_written(const RecordingOpl& chip, int ch) {
    std::vector<int> out;
    int low = -1;
    for (auto [r, v] : chip.writes()) {
        if (r == 0xA0 + ch) low = v;
        if (r == 0xB0 + ch && low >= 0 && (v & 0x20)) {
            const int f = ((v & 3) << 8) | low;
            out.push_back(((v >> 2) & 7) * 344 + f - 342);
            low = -1;
        }
    }
    return out;
}

// The all-empty track of the one-channel modules below.
inline constexpr int EMPTY_TRACK = 0;

// A one-pattern module: channel 0 plays `entries` (padded to 64 rows) with instrument 1 defined,
// the other eight channels the empty track.
inline ModuleBuilder one_channel(std::initializer_list<Bytes> entries) {
    ModuleBuilder b;
    b.orders({0})
        .instrument(1, test_instrument())
        .pattern({1, EMPTY_TRACK, EMPTY_TRACK, EMPTY_TRACK, EMPTY_TRACK, EMPTY_TRACK, EMPTY_TRACK,
                  EMPTY_TRACK, EMPTY_TRACK})
        .track(EMPTY_TRACK, {run(64)})
        .track_padded(1, entries);
    return b;
}

} // namespace md::test
