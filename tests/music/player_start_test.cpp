// Starting a tune: the track table, the start position and speed, what a restart keeps, and
// load_order_tracks.
#include "music/player_start.h"

#include "tune_fixture.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::ModuleBuilder;
using test::note_event;
using test::run;
using test::TuneFixture;

// Track numbers stored out of order, with gaps, the all-empty track shared by many channels.
ModuleBuilder shared_tracks() {
    ModuleBuilder b;
    b.orders({0, 1})
        .instrument(1, test::test_instrument())
        .pattern({40, 40, 0, 0, 0, 0, 0, 0, 575})
        .pattern({3, 0, 0, 0, 40, 0, 0, 0, 0})
        .track(40, {note_event(1, 4, 1), note_event(3, 4, 1), run(62)})
        .track(0, {run(64)})
        .track(575, {run(63), note_event(5, 5, 1)})
        .track_padded(3, {note_event(12, 2, 1, 0, 59)});
    return b;
}

TEST(PlayerStart, BuildsTheTrackTableAndStartsAtOrderZero) {
    TuneFixture f;
    f.start(shared_tracks());
    const PlayerState& s = f.state();
    // Tracks follow the 2-byte count at 1072 + 36; each entry points behind its number.
    const Position first = 1072 + 36 + 2;
    // Each stored track takes two bytes for its number plus its data: 7 bytes for track 40 (two
    // events and a run), 1 for track 0, 4 for track 575. With first at 1110, the entries are 1112,
    // 1121, 1124 and 1130, in stored order rather than by number.
    EXPECT_EQ(s.track_positions[40], first + 2);
    EXPECT_EQ(s.track_positions[0], first + 2 + 7 + 2);
    EXPECT_EQ(s.track_positions[575], first + 2 + 7 + 2 + 1 + 2);
    EXPECT_EQ(s.track_positions[3], first + 2 + 7 + 2 + 1 + 2 + 4 + 2);
    // Position 0 marks a number that is not stored. No real track can have it, since the header
    // comes first.
    int stored = 0;
    for (std::size_t t = 0; t < TRACK_TABLE_SIZE; ++t) stored += s.track_positions[t] != 0;
    EXPECT_EQ(stored, 4);
    EXPECT_EQ(s.ticks_left, 6);
    EXPECT_EQ(s.speed, 6);
    EXPECT_EQ(s.order_index, 0);
    EXPECT_EQ(s.row_index, 0);
    // Starting does not yet point the channels at their tracks; load_order_tracks does that.
    for (std::size_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
        EXPECT_EQ(s.read_position[ch], 0u);
        EXPECT_EQ(s.skip_count[ch], 0);
    }
}

TEST(PlayerStart, RestartGivesTheSameStateAndKeepsPlayerWideValues) {
    TuneFixture f;
    f.start(shared_tracks());
    const PlayerState fresh = f.state();
    // At speed 6 this plays 70 rows: the 64 of order 0 and six of order 1.
    f.ticks(6 * 70); // into order 1
    // Without a changed state here, the comparison after the restart would prove nothing.
    EXPECT_NE(f.state(), fresh);
    f.player.depth_shadow = 0xC0;
    const LevelMeters meters = f.player.level_meters;
    EXPECT_NE(meters, LevelMeters{});
    start_tune(f.player, f.block, f.player.active_rate_pair);
    EXPECT_EQ(f.state(), fresh);
    EXPECT_EQ(f.player.depth_shadow, 0xC0);
    EXPECT_EQ(f.player.level_meters, meters);
    EXPECT_EQ(f.player.current_tune, &f.block);
}

TEST(StartTune, PacesFromAFreshCountdownWhileASwitchKeepsTheOneUnderWay) {
    TuneFixture f;
    f.start(shared_tracks());
    TuneBlock other{};
    ASSERT_TRUE(bind_tune(other, f.bytes).ok);
    // Both values differ from what a fresh start must set, so leftovers would show.
    f.player.tick_countdown = 1;
    f.player.rate_toggle = 1;
    start_tune(f.player, other, {3, 5});
    EXPECT_EQ(f.player.active_rate_pair.a, 3);
    EXPECT_EQ(f.player.active_rate_pair.b, 5);
    EXPECT_EQ(f.player.tick_countdown, 3) << "the pair's first byte";
    EXPECT_EQ(f.player.rate_toggle, 0);
    EXPECT_EQ(f.player.current_tune, &other);

    // A fresh start with (1, 2) would give countdown 1 and toggle 0, so 2 and 1 can only survive
    // if the switch leaves them alone.
    f.player.tick_countdown = 2;
    f.player.rate_toggle = 1;
    switch_to_tune(f.player, f.block, {1, 2});
    EXPECT_EQ(f.player.active_rate_pair.a, 1);
    EXPECT_EQ(f.player.active_rate_pair.b, 2);
    EXPECT_EQ(f.player.tick_countdown, 2) << "the countdown under way runs on";
    EXPECT_EQ(f.player.rate_toggle, 1);
    EXPECT_EQ(f.player.current_tune, &f.block);
    EXPECT_EQ(f.state().speed, 6) << "rewound";
}

TEST(LoadOrderTracks, SharedTrackGivesSamePositionThenEachChannelMovesOn) {
    TuneFixture f;
    f.start(shared_tracks());
    // Called directly, so the positions can be checked before any row has moved them.
    load_order_tracks(f.block);
    const PlayerState& s = f.state();
    EXPECT_EQ(s.read_position[0], s.track_positions[40]);
    EXPECT_EQ(s.read_position[1], s.track_positions[40]);
    EXPECT_EQ(s.read_position[2], s.track_positions[0]);
    EXPECT_EQ(s.read_position[8], s.track_positions[575]);
    // Each channel advances its own position by the three bytes of the event. With one shared
    // position, channel 1 would already get note 3 on this row.
    f.next_row(); // row 0: channels 0 and 1 each read the first note of track 40
    EXPECT_EQ(s.read_position[0], s.track_positions[40] + 3);
    EXPECT_EQ(s.read_position[1], s.track_positions[40] + 3);
    EXPECT_EQ(f.channel(0).note, 1);
    EXPECT_EQ(f.channel(1).note, 1);
    f.next_row();
    EXPECT_EQ(f.channel(0).note, 3);
    EXPECT_EQ(f.channel(1).note, 3);
}

TEST(BindTune, RefusedBytesLeaveNoModuleAndNothingPlays) {
    TuneFixture f;
    const test::Bytes broken = ModuleBuilder(shared_tracks()).song_length(0).build();
    const ModuleCheck check = bind_tune(f.block, broken);
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(f.block.module.bytes.empty());
    start_tune(f.player, f.block, TickRatePair{2, 2});
    // Cleared after the start, so that only accesses made by the ticks count.
    f.chip.clear();
    f.ticks(100);
    EXPECT_TRUE(f.chip.accesses.empty());
    // The ticks return before counting down; had they counted, 100 ticks at speed 6 would be 16
    // rows and 4 ticks, leaving 2.
    EXPECT_EQ(f.state().ticks_left, 6);
}

} // namespace
} // namespace md::music
