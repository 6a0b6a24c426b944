// The sequencer tick: row and non-row ticks, runs and skip counts, song end, jumps and breaks,
// the level meters, and the event values that name nothing.
#include "music/sequencer.h"

#include "tune_fixture.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::effect_event;
using test::ModuleBuilder;
using test::note_event;
using test::run;
using test::TuneFixture;

constexpr int EMPTY = test::EMPTY_TRACK; // the all-empty track in the modules below
using test::one_channel;

TEST(SequencerTick, FiveNonRowTicksThenRowZero) {
    TuneFixture f;
    f.start(one_channel({note_event(10, 3, 1)}));
    for (int tick = 1; tick <= 5; ++tick) {
        f.ticks(1);
        EXPECT_EQ(f.state().ticks_left, 6 - tick) << tick;
        EXPECT_EQ(f.state().row_index, 0) << tick;
    }
    EXPECT_TRUE(f.chip.accesses.empty());
    f.ticks(1);
    EXPECT_EQ(f.state().row_index, 1);
    EXPECT_EQ(f.state().ticks_left, 6);
    EXPECT_EQ(f.chip.writes().size(), 16u); // note_on of row 0
    EXPECT_EQ(f.channel(0).note, 10);
}

TEST(SequencerTick, SpeedChangeAppliesToItsOwnRow) {
    TuneFixture f;
    f.start(one_channel({effect_event(7, 3)}));
    const int rows_after_tick[] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
    for (int tick = 1; tick <= 15; ++tick) {
        f.ticks(1);
        EXPECT_EQ(f.state().row_index, rows_after_tick[tick - 1]) << "tick " << tick;
    }
    EXPECT_EQ(f.state().speed, 3);
}

TEST(SequencerTick, NoChipMeansNothingChanges) {
    TuneFixture f;
    f.chip.status = 0xFF;
    f.bytes = one_channel({note_event(10, 3, 1)}).build();
    ASSERT_TRUE(bind_tune(f.block, f.bytes).ok);
    start_tune(f.player, f.block, TickRatePair{});
    const PlayerState before = f.state();
    f.chip.clear();
    f.ticks(50);
    EXPECT_EQ(f.state(), before);
    EXPECT_TRUE(f.chip.accesses.empty());
}

TEST(Runs, SkipCountsThroughARunAndTheNextEntry) {
    struct Case {
        const char* what;
        std::initializer_list<test::Bytes> entries;
        std::vector<int> skip_after_row; // skip_count[0] after rows 0, 1, 2, ...
        int first_note_row;
    };
    const Case cases[] = {
        {"0x83", {run(3), note_event(1, 4, 1)}, {0x82, 0x81, 0x80, 0x00}, 3},
        {"0x81", {run(1), note_event(1, 4, 1)}, {0x80, 0x00}, 1},
        {"event then 0x82",
         {note_event(2, 4, 1), run(2), note_event(1, 4, 1)},
         {0x00, 0x81, 0x80, 0x00},
         3},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(one_channel(c.entries));
        for (std::size_t row = 0; row < c.skip_after_row.size(); ++row) {
            f.next_row();
            EXPECT_EQ(f.state().skip_count[0], c.skip_after_row[row]) << c.what << " row " << row;
            EXPECT_EQ(f.channel(0).note == 1, static_cast<int>(row) >= c.first_note_row)
                << c.what << " row " << row;
        }
    }
}

TEST(Runs, AllZeroEventIsARowThatStopsTheEffectAndSendsVolume) {
    TuneFixture f;
    f.start(one_channel({note_event(5, 4, 1, 1, 4), note_event(0, 0, 0)}));
    f.next_row();
    f.chip.clear();
    f.ticks(5);
    EXPECT_EQ(test::pitches_written(f.chip, 0).size(), 5u); // portamento up runs on the ticks
    f.chip.clear();
    f.next_row(); // the all-zero event
    EXPECT_EQ(f.channel(0).effect, 0);
    EXPECT_EQ(f.channel(0).parameter, 0);
    EXPECT_EQ(f.chip.writes().size(), 2u); // update_volume only
    f.chip.clear();
    f.ticks(5);
    EXPECT_TRUE(f.chip.accesses.empty());
}

TEST(SongEnd, TuneWithoutJumpsReturnsToOrderZeroAfterAllRows) {
    TuneFixture f;
    ModuleBuilder b = one_channel({note_event(1, 4, 1)});
    b.orders({0, 0, 0});
    f.start(b);
    for (int row = 0; row < 64 * 3 - 1; ++row) f.next_row();
    EXPECT_EQ(f.state().order_index, 2);
    EXPECT_EQ(f.state().row_index, 63);
    f.next_row();
    EXPECT_EQ(f.state().order_index, 0);
    EXPECT_EQ(f.state().row_index, 0);
}

// Orders 0..3 (or fewer) over patterns 0..3. Channel 0 of pattern p plays track 10 + p, whose row r
// holds note 1 + r % 12 in octave r / 12 with instrument 1 + p, so channel 0 tells the row and
// order just played. Pattern `jump_pattern` plays tracks 20 and 27 on channels 2 and 7.
ModuleBuilder jumping(int jump_pattern, std::initializer_list<test::Bytes> ch2,
                      std::initializer_list<test::Bytes> ch7, int song_length = 4) {
    ModuleBuilder b;
    // Entries past song_length hold leftovers naming pattern 2: playing one would be heard.
    b.orders({0, 1, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2}).song_length(song_length);
    for (int p = 0; p < 4; ++p) {
        b.instrument(1 + p, test::test_instrument());
        const int c2 = p == jump_pattern ? 20 : EMPTY;
        const int c7 = p == jump_pattern ? 27 : EMPTY;
        b.pattern({10 + p, EMPTY, c2, EMPTY, EMPTY, EMPTY, EMPTY, c7, EMPTY});
    }
    b.track(EMPTY, {run(64)});
    for (int p = 0; p < 4; ++p) {
        std::vector<test::Bytes> rows;
        for (int r = 0; r < 64; ++r) rows.push_back(note_event(1 + r % 12, r / 12, 1 + p));
        b.track(10 + p, rows);
    }
    b.track_padded(20, ch2).track_padded(27, ch7);
    return b;
}

struct Heard {
    int order, row;
    bool operator==(const Heard&) const = default;
};

// The order and row that channel 0 played on the last row tick.
Heard heard(TuneFixture& f) {
    const ChannelState& c = f.channel(0);
    return {c.instrument - 1, (c.note - 1) + 12 * c.octave};
}

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "order " << h.order << " row " << h.row;
}

TEST(Jumps, BreaksAndPositionJumpsLandWhereTheyShould) {
    struct Case {
        const char* what;
        int jump_pattern;
        std::initializer_list<test::Bytes> ch2, ch7;
        int song_length;
        Heard jump_row;   // where the jump stands
        Heard next, then; // the next two rows heard
    };
    const Case cases[] = {
        {"break to row 0 from row 3",
         0,
         {run(3), effect_event(6, 0)},
         {},
         4,
         {0, 3},
         {1, 0},
         {1, 1}},
        {"break 70 goes to row 6", 0, {run(3), effect_event(6, 70)}, {}, 4, {0, 3}, {1, 6}, {1, 7}},
        {"jump from the last row to order 1",
         3,
         {run(63), effect_event(5, 1)},
         {},
         4,
         {3, 63},
         {1, 0},
         {1, 1}},
        {"jump 0 restarts the song",
         2,
         {run(31), effect_event(5, 0)},
         {},
         4,
         {2, 31},
         {0, 0},
         {0, 1}},
        {"jump beyond the song", 1, {effect_event(5, 9)}, {}, 4, {1, 0}, {0, 0}, {0, 1}},
        {"break on the last order to row 20",
         1,
         {run(5), effect_event(6, 20)},
         {},
         2,
         {1, 5},
         {0, 0},
         {0, 1}},
        {"jump and break in one row: channel 7 decides",
         0,
         {run(4), effect_event(5, 3)},
         {run(4), effect_event(6, 12)},
         4,
         {0, 4},
         {1, 12},
         {1, 13}},
        {"break then jump: channel 7 decides",
         0,
         {run(4), effect_event(6, 12)},
         {run(4), effect_event(5, 3)},
         4,
         {0, 4},
         {3, 0},
         {3, 1}},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(jumping(c.jump_pattern, c.ch2, c.ch7, c.song_length));
        while (
            !(f.state().row_index == c.jump_row.row && f.state().order_index == c.jump_row.order))
            f.next_row();
        f.next_row();
        EXPECT_EQ(heard(f), c.jump_row) << c.what;
        f.next_row();
        EXPECT_EQ(heard(f), c.next) << c.what;
        f.next_row();
        EXPECT_EQ(heard(f), c.then) << c.what;
    }
}

TEST(Jumps, JumpIntoARunSkipsTheRestOfTheRun) {
    // Break to row 10 of order 1, whose channel 2 track starts with a run of 15 rows and whose
    // channel 0 has an event on every row.
    ModuleBuilder b;
    b.orders({0, 1})
        .instrument(1, test::test_instrument())
        .instrument(2, test::test_instrument())
        .pattern({EMPTY, EMPTY, EMPTY, EMPTY, 30, EMPTY, EMPTY, EMPTY, EMPTY})
        .pattern({11, EMPTY, 31, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY})
        .track(EMPTY, {run(64)})
        .track_padded(30, {effect_event(6, 10)})
        .track_padded(31, {run(15), note_event(7, 2, 1)});
    std::vector<test::Bytes> rows;
    for (int r = 0; r < 64; ++r) rows.push_back(note_event(1 + r % 12, r / 12, 2));
    b.track(11, rows);
    TuneFixture f;
    f.start(b);
    f.next_row(); // row 0 of order 0: the break
    EXPECT_EQ(f.state().order_index, 1);
    EXPECT_EQ(f.state().row_index, 10);
    EXPECT_EQ(f.state().skip_count[2], 0x85);
    EXPECT_EQ(f.state().skip_count[0], 0x80);
    EXPECT_EQ(f.state().skip_count[4], 0x80 | 54); // order 1's channel 4: all-empty, 54 rows left
    f.next_row();                                  // row 10
    EXPECT_EQ(heard(f), (Heard{1, 10}));
    for (int row = 11; row <= 14; ++row) {
        f.next_row();
        EXPECT_EQ(f.channel(2).note, 0) << row;
    }
    EXPECT_EQ(f.state().skip_count[2], 0x80);
    f.next_row(); // row 15
    EXPECT_EQ(f.channel(2).note, 7);
}

TEST(Jumps, NoTickEffectsAfterAJumpToAnInnerRowButAfterRowZeroThereAre) {
    struct Case {
        int break_parameter;
        int song_length; // 1: the break leads past the song, back to order 0
        std::size_t slides_on_ticks;
    };
    const Case cases[] = {{0, 2, 5}, {10, 2, 0}, {0, 1, 5}, {10, 1, 0}};
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.orders({0, 1})
            .song_length(c.song_length)
            .instrument(1, test::test_instrument())
            .pattern({40, EMPTY, 41, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY})
            .pattern_all(EMPTY)
            .track(EMPTY, {run(64)})
            .track_padded(40, {note_event(5, 4, 1, 1, 2)}) // portamento up
            .track_padded(41, {effect_event(6, c.break_parameter)});
        TuneFixture f;
        f.start(b);
        f.next_row();
        f.chip.clear();
        f.ticks(5);
        EXPECT_EQ(test::pitches_written(f.chip, 0).size(), c.slides_on_ticks)
            << c.break_parameter << " in a song of " << c.song_length;
    }
}

TEST(Runs, ANewPatternStartsEveryChannelAfreshWhateverRunItWasIn) {
    // Order 1's channel 0 track has a note on row 0; order 0 leaves channel 0 inside a run,
    // either one that goes past row 63 or one that a break on row 3 cuts short.
    struct Case {
        const char* what;
        std::initializer_list<test::Bytes> ch0, ch2;
        int rows_of_order_0;
    };
    const Case cases[] = {
        {"run past row 63", {note_event(2, 4, 1), run(70)}, {}, 64},
        {"break inside a run", {note_event(2, 4, 1), run(63)}, {run(3), effect_event(6, 0)}, 4},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.orders({0, 1})
            .instrument(1, test::test_instrument())
            .pattern({50, EMPTY, 52, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY})
            .pattern({51, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY})
            .track(EMPTY, {run(64)})
            .track(50, c.ch0)
            .track_padded(51, {note_event(9, 4, 1)})
            .track_padded(52, c.ch2);
        TuneFixture f;
        f.start(b);
        for (int row = 0; row < c.rows_of_order_0; ++row) f.next_row();
        EXPECT_EQ(f.channel(0).note, 2) << c.what;
        f.next_row(); // order 1, row 0
        EXPECT_EQ(f.channel(0).note, 9) << c.what;
        EXPECT_EQ(f.state().skip_count[0], 0) << c.what;
    }
}

TEST(Instruments, ChangeWithoutANoteRestoresFullVolumeAndSendsIt) {
    // Instrument 1 has carrier level 5 and connection 0 (the modulator keeps its level 0x10).
    TuneFixture f;
    f.start(one_channel({note_event(1, 4, 1), effect_event(4, 20), effect_event(0, 0, 1)}));
    f.next_row();
    f.next_row(); // volume 20: loudness 35, attenuation 28
    EXPECT_EQ(f.channel(0).volume, 20);
    EXPECT_EQ(test::values_written(f.chip, 0x43).back(), 5 + 28);
    f.chip.clear();
    f.next_row(); // the instrument alone: volume 63 again, sent at once
    EXPECT_EQ(f.channel(0).volume, 63);
    EXPECT_EQ(f.chip.writes(),
              (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x43, 5}, {0x40, 0x10}}));
}

TEST(LevelMeters, SetFromThePreviousCarrierLevelBeforeNoteOn) {
    TuneFixture f;
    ModuleBuilder b;
    b.orders({0})
        .instrument(1, test::test_instrument(0, 0x10, 0x40 | 23)) // carrier level 23
        .instrument(2, test::test_instrument(0, 0x10, 3))         // carrier level 3
        .pattern({1, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY})
        .track(EMPTY, {run(64)})
        .track_padded(1, {note_event(1, 4, 1), run(1), note_event(1, 4, 2), note_event(1, 4, 0),
                          note_event(0, 0, 1), note_event(3, 4, 0, 8, 0)});
    f.start(b);
    f.next_row();
    EXPECT_EQ(f.player.level_meters[0], 15); // the first note: level still 0
    EXPECT_EQ(f.state().carrier_level[0], 23);
    f.player.level_meters[0] = 0;
    f.next_row(); // an empty row sets nothing
    EXPECT_EQ(f.player.level_meters[0], 0);
    f.next_row();
    EXPECT_EQ(f.player.level_meters[0], (63 - 23) / 4); // instrument 1's level, not 2's
    f.next_row(); // note start without instrument: meter set, nothing sounds anew
    EXPECT_EQ(f.player.level_meters[0], (63 - 3) / 4);
    f.player.level_meters[0] = 0;
    f.next_row(); // instrument without a note: no meter
    f.next_row(); // tone portamento note: not a note start
    EXPECT_EQ(f.player.level_meters[0], 0);
}

TEST(Events, ValuesThatNameNothingPlayAsNoNoteAndNoInstrument) {
    // Notes 13..15 have no F-number and instruments 27..31 no record.
    struct Case {
        const char* what;
        test::Bytes event;
        int note, instrument;
        std::size_t writes;
    };
    const Case cases[] = {
        {"note 13", note_event(13, 4, 1), 0, 1, 2}, // instrument change: volume sent
        {"note 15, no instrument", note_event(15, 4, 0), 0, 0, 0},
        {"instrument 27 with a note", note_event(5, 4, 27), 5, 0, 0}, // note start, no note_on
        {"instrument 31 without a note", note_event(0, 0, 31), 0, 0, 0},
        {"both", note_event(14, 4, 30), 0, 0, 0},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(one_channel({c.event}));
        f.next_row();
        EXPECT_EQ(f.channel(0).note, c.note) << c.what;
        EXPECT_EQ(f.channel(0).instrument, c.instrument) << c.what;
        EXPECT_EQ(f.chip.writes().size(), c.writes) << c.what;
    }
}

} // namespace
} // namespace md::music
