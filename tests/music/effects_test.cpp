// The effects, played through the sequencer where the dispatch matters and called directly where
// a worked value is the point: arpeggio, slides, tone portamento, volume, speed, effect 9.
#include "music/effects.h"

#include "music/voice_driver.h"
#include "tune_fixture.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::effect_event;
using test::ModuleBuilder;
using test::note_event;
using test::pitches_written;
using test::run;
using test::TuneFixture;

constexpr int EMPTY = test::EMPTY_TRACK; // the all-empty track in the modules below
using test::one_channel;

// Pitches written to channel 0 during the first row (row tick plus non-row ticks).
std::vector<int> first_row_pitches(TuneFixture& f, std::initializer_list<test::Bytes> entries,
                                   int ticks = 6) {
    f.start(one_channel(entries));
    f.ticks(5);
    f.chip.clear();
    f.ticks(ticks);
    return pitches_written(f.chip, 0);
}

TEST(Arpeggio, StepsThroughTheThreeNotesWithOctaveWrapAndClamp) {
    const int a3 = pitch_of(10, 3), c4 = pitch_of(1, 4), e4 = pitch_of(5, 4), a3_again = a3;
    const int e3 = pitch_of(5, 3), g_sharp3 = pitch_of(9, 3), b3 = pitch_of(12, 3);
    struct Case {
        const char* what;
        test::Bytes event;
        std::vector<int> pitches; // the row tick's note_on, then each non-row tick
    };
    const Case cases[] = {
        {"37 on A3", note_event(10, 3, 1, 0, 37), {a3, a3, c4, e4, a3_again, c4}},
        {"59 on B7 clamps at octave 7",
         note_event(12, 7, 1, 0, 59),
         {2713, 2713, 2713, 2713, 2713, 2713}},
        {"47 on E3 reaches B3 without wrapping",
         note_event(5, 3, 1, 0, 47),
         {e3, e3, g_sharp3, b3, e3, g_sharp3}},
        {"parameter 0 writes no pitch on the ticks", note_event(10, 3, 1, 0, 0), {a3}},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        EXPECT_EQ(first_row_pitches(f, {c.event}), c.pitches) << c.what;
    }
}

TEST(Arpeggio, NewEventResetsThePhaseAnEmptyRowHoldsThePitch) {
    TuneFixture f;
    f.start(one_channel({note_event(1, 4, 1, 0, 47), run(1), effect_event(0, 47)}));
    f.ticks(5 + 6 + 2); // row 0 and its ticks (phases 0,1,2,0,1), then the empty row 1
    EXPECT_EQ(f.channel(0).arpeggio_phase, 2);
    f.chip.clear();
    f.ticks(4); // the rest of the empty row: no tick effect in a run
    EXPECT_TRUE(f.chip.accesses.empty());
    f.ticks(2); // row 2 resets the phase; its first tick plays the plain note
    EXPECT_EQ(pitches_written(f.chip, 0), std::vector<int>{pitch_of(1, 4)});
}

TEST(Portamento, RowTickSlidesThenNoteOnRestartsThenTicksGoOn) {
    TuneFixture f;
    const int base = pitch_of(5, 4);
    EXPECT_EQ(
        first_row_pitches(f, {note_event(5, 4, 1, 1, 4)}),
        (std::vector<int>{base + 4, base, base + 8, base + 12, base + 16, base + 20, base + 24}));
    EXPECT_EQ(f.channel(0).pitch_offset, 24);
}

TEST(Arpeggio, PlaysItsNotesFromTheOffsetTheSlidesLeft) {
    // Portamento up 4 over a row at speed 6 leaves an offset of 24; the arpeggio of the next row
    // (no note) adds it to each of its notes.
    TuneFixture f;
    f.start(one_channel({note_event(10, 3, 1, 1, 4), effect_event(0, 37)}));
    f.ticks(5 + 6);
    EXPECT_EQ(f.channel(0).pitch_offset, 24);
    f.chip.clear();
    f.ticks(4);
    EXPECT_EQ(pitches_written(f.chip, 0),
              (std::vector<int>{pitch_of(10, 3) + 24, pitch_of(1, 4) + 24, pitch_of(5, 4) + 24}));
}

TEST(Portamento, EachNoteStartSlidesFromItsOwnPitch) {
    // The second note start clears the offset the first one built up before its row operation.
    TuneFixture f;
    const int base = pitch_of(5, 4);
    const std::vector<int> one_row{base + 4,  base,      base + 8, base + 12,
                                   base + 16, base + 20, base + 24};
    EXPECT_EQ(first_row_pitches(f, {note_event(5, 4, 1, 1, 4), note_event(5, 4, 1, 1, 4)}),
              one_row);
    f.chip.clear();
    f.ticks(6);
    EXPECT_EQ(pitches_written(f.chip, 0), one_row);
}

TEST(Portamento, ClampsAtBothEnds) {
    struct Case {
        const char* what;
        ChannelEffect op;
        int note, octave, offset, parameter;
        std::vector<int> pitches;
        int final_offset;
    };
    const int b7 = pitch_of(12, 7);
    const Case cases[] = {
        {"up 10 from 2710", porta_up, 12, 7, -3, 10, {2713, 2713, 2713}, 2713 - b7},
        {"up 10 from 2700", porta_up, 12, 7, -13, 10, {2710, 2713}, 0},
        {"down 80 from pitch 1", porta_down, 1, 0, 0, 80, {0, 0}, -1},
        {"down 3 from pitch 7", porta_down, 1, 0, 6, 3, {4, 1, 0}, -1},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(one_channel({}));
        ChannelState& s = f.channel(3);
        s.note = static_cast<std::uint8_t>(c.note);
        s.octave = static_cast<std::uint8_t>(c.octave);
        s.pitch_offset = static_cast<std::int16_t>(c.offset);
        s.parameter = static_cast<std::uint8_t>(c.parameter);
        for (std::size_t i = 0; i < c.pitches.size(); ++i) c.op(f.player, f.block, 3);
        EXPECT_EQ(pitches_written(f.chip, 3), c.pitches) << c.what;
        EXPECT_EQ(s.pitch_offset, c.final_offset) << c.what;
    }
}

TEST(Portamento, DownToZeroThenUpStartsFromZero) {
    TuneFixture f;
    f.start(one_channel({}));
    ChannelState& s = f.channel(0);
    s.note = 1;
    s.parameter = 80;
    porta_down(f.player, f.block, 0);
    s.parameter = 5;
    porta_up(f.player, f.block, 0);
    EXPECT_EQ(pitches_written(f.chip, 0), (std::vector<int>{0, 5}));
}

TEST(PitchEffects, ChannelWithoutANoteWritesNothing) {
    // After a start no channel has a note; the pitch effects leave it silent.
    const test::Bytes events[] = {effect_event(1, 5), effect_event(2, 5), effect_event(0, 37),
                                  note_event(5, 4, 0, 8, 9)};
    for (const test::Bytes& e : events) {
        TuneFixture f;
        f.start(one_channel({e}));
        f.ticks(12);
        EXPECT_TRUE(pitches_written(f.chip, 0).empty()) << int{e[1]};
        EXPECT_EQ(f.channel(0).pitch_offset, 0);
    }
}

TEST(TonePortamento, SlidesBothWaysAndStopsAtTheTarget) {
    struct Case {
        int from, target, speed;
        std::vector<int> pitches;
    };
    const Case cases[] = {
        {480, 500, 8, {488, 496, 500, 500}},
        {90, 1, 99, {1, 1}},
        {500, 480, 8, {492, 484, 480}},
        {700, 700, 5, {700}},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(one_channel({}));
        ChannelState& s = f.channel(5);
        s.note = 1; // octave 0: base pitch 1
        s.pitch_offset = static_cast<std::int16_t>(c.from - 1);
        s.porta_target = static_cast<std::uint16_t>(c.target);
        s.porta_speed = static_cast<std::uint8_t>(c.speed);
        for (std::size_t i = 0; i < c.pitches.size(); ++i) tone_porta_step(f.player, f.block, 5);
        EXPECT_EQ(pitches_written(f.chip, 5), c.pitches) << c.from << " to " << c.target;
        EXPECT_EQ(1 + s.pitch_offset, c.pitches.back());
    }
}

TEST(TonePortamento, UsesTheLastNonZeroParameterOfAnyEffect) {
    // Note C4 plays; a volume event leaves 50; effect 8 with parameter 0 toward C5 slides by 50.
    TuneFixture f;
    f.start(one_channel(
        {note_event(1, 4, 1), effect_event(4, 50), note_event(1, 5, 0, 8, 0), effect_event(8, 0)}));
    f.next_row();
    f.next_row();
    f.chip.clear();
    f.next_row();
    const int c4 = pitch_of(1, 4);
    EXPECT_EQ(f.channel(0).porta_target, pitch_of(1, 5));
    EXPECT_EQ(f.channel(0).note, 1);
    EXPECT_EQ(f.channel(0).octave, 4); // the note only names the target
    EXPECT_EQ(pitches_written(f.chip, 0), std::vector<int>{c4 + 50});
    f.chip.clear();
    f.ticks(5);
    EXPECT_EQ(pitches_written(f.chip, 0),
              (std::vector<int>{c4 + 100, c4 + 150, c4 + 200, c4 + 250, c4 + 300}));
    f.chip.clear();
    f.next_row(); // effect 8 without a note: nothing on the row tick, then on toward the target
    EXPECT_TRUE(pitches_written(f.chip, 0).empty());
    f.ticks(2);
    EXPECT_EQ(pitches_written(f.chip, 0), (std::vector<int>{c4 + 344, c4 + 344}));
}

TEST(VolumeEffects, SetAndSlideAtTheirRates) {
    struct Case {
        const char* what;
        int start_volume;
        test::Bytes event;
        int speed;
        int after_row;
    };
    const Case cases[] = {
        {"slide down 1 per tick at speed 4", 40, effect_event(9, 31), 4, 36},
        {"fine down 1 per row", 40, effect_event(9, 51), 4, 39},
        {"slide down stops at 0", 2, effect_event(9, 39), 4, 0},
        {"slide up stops at 63", 60, effect_event(9, 29), 4, 63},
        {"fine up 7", 10, effect_event(9, 47), 6, 17},
        {"sub-commands 6..9 do nothing", 30, effect_event(9, 65), 6, 30},
        {"parameters 100..127 do nothing", 30, effect_event(9, 123), 6, 30},
        {"set volume", 63, effect_event(4, 20), 6, 20},
        {"set volume above 63 gives 63", 10, effect_event(4, 100), 6, 63},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(one_channel({note_event(1, 4, 1, 7, c.speed), c.event}));
        f.next_row();
        f.channel(0).volume = static_cast<std::uint8_t>(c.start_volume);
        f.next_row();
        f.ticks(c.speed - 1);
        EXPECT_EQ(f.channel(0).volume, c.after_row) << c.what;
    }
}

TEST(TickOperations, ReadTheirOwnChannelNotTheRowsLastEvent) {
    // Channel 0 slides its volume down by 2 a tick and channel 1 arpeggiates; channel 2's plain
    // note is the last event of the row, so it is what current_event holds during the ticks.
    ModuleBuilder b;
    b.orders({0})
        .instrument(1, test::test_instrument())
        .pattern({1, 2, 3, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY})
        .track(EMPTY, {run(64)})
        .track_padded(1, {note_event(1, 4, 1, 9, 32)})
        .track_padded(2, {note_event(10, 3, 1, 0, 37)})
        .track_padded(3, {note_event(1, 2, 1)});
    TuneFixture f;
    f.start(b);
    f.next_row();
    EXPECT_EQ(f.channel(0).volume, 61);
    f.chip.clear();
    f.ticks(5);
    EXPECT_EQ(f.channel(0).volume, 51);
    EXPECT_EQ(pitches_written(f.chip, 1),
              (std::vector<int>{pitch_of(10, 3), pitch_of(1, 4), pitch_of(5, 4), pitch_of(10, 3),
                                pitch_of(1, 4)}));
}

TEST(DepthBits, EffectNineSetsAndClearsEachBitAndKeepsThemAcrossARestart) {
    struct Step {
        int parameter;
        std::uint8_t register_bd;
    };
    const Step steps[] = {{1, 0x80}, {11, 0xC0}, {0, 0x40}, {10, 0x00}, {19, 0x40}};
    TuneFixture f;
    f.start(one_channel({}));
    for (const Step& s : steps) {
        f.state().current_event.parameter = static_cast<std::uint8_t>(s.parameter);
        f.chip.clear();
        extended_row(f.player, f.block, 0);
        EXPECT_EQ(f.chip.writes(),
                  (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0xBD, s.register_bd}}))
            << s.parameter;
        EXPECT_EQ(f.player.depth_shadow, s.register_bd);
    }
    // A restart resets the register but not the shadow: the next depth command writes both bits.
    start_tune(f.player, f.block, f.player.active_rate_pair);
    EXPECT_EQ(f.chip.registers[0xBD], 0);
    EXPECT_EQ(f.player.depth_shadow, 0x40);
    f.state().current_event.parameter = 1;
    extended_row(f.player, f.block, 0);
    EXPECT_EQ(f.chip.registers[0xBD], 0xC0);
}

TEST(SetSpeed, OnlyParametersOneToThirtyOneAct) {
    struct Case {
        int parameter, speed;
    };
    const Case cases[] = {{31, 31}, {1, 1}, {32, 6}, {35, 6}, {127, 6}, {0, 6}};
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(one_channel({effect_event(7, c.parameter)}));
        f.next_row();
        EXPECT_EQ(f.state().speed, c.speed) << c.parameter;
        EXPECT_EQ(f.state().ticks_left, c.speed) << c.parameter;
    }
}

TEST(EffectTables, EffectsTenToFifteenDoNothing) {
    for (int e = 10; e <= 15; ++e) {
        TuneFixture f;
        f.start(one_channel({note_event(3, 4, 1, e, 99)}));
        f.next_row();
        const PlayerState after_row = f.state();
        f.chip.clear();
        f.ticks(5);
        EXPECT_TRUE(f.chip.accesses.empty()) << e;
        PlayerState expected = after_row;
        expected.ticks_left = 1;
        EXPECT_EQ(f.state(), expected) << e;
        EXPECT_EQ(ROW_EFFECTS[e], nullptr);
        EXPECT_EQ(TICK_EFFECTS[e], nullptr);
    }
}

} // namespace
} // namespace md::music
