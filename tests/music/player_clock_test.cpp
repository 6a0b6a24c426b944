// The player clock: tick intervals from the rate pair, a pair switch mid-interval, the level
// meter decay before each tick, and the stop.
#include "music/player_clock.h"

#include "tune_fixture.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::ModuleBuilder;
using test::note_event;
using test::run;
using test::TuneFixture;

ModuleBuilder quiet_tune() {
    ModuleBuilder b;
    b.orders({0}).pattern_all(0).track(0, {run(64)});
    return b;
}

// Calls (1-based) on which the clock ticked, out of `calls` frames.
std::vector<int> tick_calls(TuneFixture& f, int calls) {
    std::vector<int> out;
    for (int call = 1; call <= calls; ++call) {
        const std::uint8_t before = f.state().ticks_left;
        player_clock_frame(f.player);
        if (f.state().ticks_left != before) out.push_back(call);
    }
    return out;
}

TEST(PlayerClock, IntervalsFollowThePair) {
    struct Case {
        TickRatePair pair;
        std::uint8_t countdown, toggle;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {{2, 2}, 2, 0, {2, 4, 6, 8, 10}},
        {{1, 2}, 1, 0, {1, 3, 4, 6, 7, 9, 10}},
        {{1, 1}, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{4, 4}, 4, 0, {4, 8}},
        {{3, 1}, 3, 1, {3, 6, 7, 10}}, // toggle 1: the first reload takes byte 0
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(quiet_tune());
        f.player.active_rate_pair = c.pair;
        f.player.tick_countdown = c.countdown;
        f.player.rate_toggle = c.toggle;
        EXPECT_EQ(tick_calls(f, 10), c.ticks) << int{c.pair.a} << "," << int{c.pair.b};
    }
}

TEST(PlayerClock, ZeroMeans256Frames) {
    TuneFixture f;
    f.start(quiet_tune());
    f.player.active_rate_pair = {0, 0};
    f.player.tick_countdown = 1;
    EXPECT_EQ(tick_calls(f, 600), (std::vector<int>{1, 257, 513}));
}

TEST(PlayerClock, PairSwitchLetsTheRunningIntervalEnd) {
    struct Case {
        const char* what;
        TickRatePair from;
        int frames_before_switch;
        TickRatePair to;
        std::vector<int> ticks; // calls after the switch
    };
    const Case cases[] = {
        // (2,2) from start: ticks at 2, 4; switch after 3 frames, 1 frame of the interval left.
        {"(2,2) to (1,1)", {2, 2}, 3, {1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // (1,2): ticks at 1, 3, 4; after 1 frame the countdown holds 2 (byte b) and toggle is 1.
        {"(1,2) to (2,2) keeps the toggle's phase", {1, 2}, 1, {2, 2}, {2, 4, 6, 8, 10}},
        {"(1,2) to (4,1)", {1, 2}, 1, {4, 1}, {2, 6, 7, 11}},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(quiet_tune());
        f.player.active_rate_pair = c.from;
        f.player.tick_countdown = c.from.a;
        for (int i = 0; i < c.frames_before_switch; ++i) player_clock_frame(f.player);
        f.player.active_rate_pair = c.to;
        EXPECT_EQ(tick_calls(f, 11), c.ticks) << c.what;
    }
}

TEST(PlayerClock, MetersDecayOncePerTickBeforeTheTick) {
    TuneFixture f;
    ModuleBuilder b;
    b.orders({0})
        .instrument(1, test::test_instrument())
        .pattern({1, 0, 0, 0, 0, 0, 0, 0, 0})
        .track(0, {run(64)})
        .track(1, {note_event(1, 4, 1), run(63)});
    f.start(b);
    f.player.active_rate_pair = {2, 2};
    f.player.tick_countdown = 2;
    f.player.level_meters = {0, 15, 1, 0, 0, 0, 0, 0, 3};
    for (int i = 0; i < 11; ++i) player_clock_frame(f.player); // five ticks
    EXPECT_EQ(f.player.level_meters, (LevelMeters{0, 10, 0, 0, 0, 0, 0, 0, 0}));
    player_clock_frame(f.player); // tick 6 decays first, then row 0 sets channel 0 to 15
    EXPECT_EQ(f.player.level_meters, (LevelMeters{15, 9, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 30; ++i) player_clock_frame(f.player); // 15 ticks at (2, 2)
    EXPECT_EQ(f.player.level_meters[0], 0);
}

TEST(PlayerClock, CountsAndDecaysWithoutAChipOrATune) {
    test::RecordingOpl chip;
    chip.status = 0xFF;
    Player player{&chip};
    player.active_rate_pair = {1, 1};
    player.tick_countdown = 1;
    player.level_meters[4] = 3;
    for (int i = 0; i < 2; ++i) player_clock_frame(player);
    EXPECT_EQ(player.level_meters[4], 1);
    EXPECT_EQ(player.rate_toggle, 0);
    EXPECT_TRUE(chip.accesses.empty());
}

TEST(PlayerStop, OnlyResetsTheChip) {
    TuneFixture f;
    f.start(quiet_tune());
    f.player.level_meters[0] = 7;
    const PlayerState before = f.state();
    player_stop(f.player);
    EXPECT_EQ(f.chip.writes().size(), 1u + 256u); // the probe, then the reset
    EXPECT_EQ(f.chip.writes().back(), (std::pair<std::uint8_t, std::uint8_t>{1, 0x20}));
    EXPECT_EQ(f.state(), before);
    EXPECT_EQ(f.player.level_meters[0], 7);
}

} // namespace
} // namespace md::music
