// Reading modules: event decoding, track walking, header and table lookups.
#include "music/module.h"

#include "support/module_builder.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::Bytes;
using test::ModuleBuilder;
using test::note_event;
using test::run;

// Wraps the bytes without running validate_module, so a test can decode fragments of a few bytes
// that are far too short to pass the module check.
Module view(const Bytes& bytes) {
    return Module{bytes};
}

TEST(DecodeEvent, NoteEventFieldsAndRuns) {
    struct Case {
        Bytes bytes;
        TrackEntry expected;
    };
    // Bit 7 of the first byte tells a run from an event. Set, the low seven bits are the row
    // count: 0xC0 is 64 rows. Clear, three bytes hold the fields: 0x25 is parameter 37; 0x30 is
    // the low four instrument bits (3) and effect 0; 0xA6 is note 10, octave 3 and, in bit 0, the
    // instrument's fifth bit (0).
    const Case cases[] = {
        {{0x25, 0x30, 0xA6}, {false, 0, {10, 3, 3, 0, 37}, 3}},
        {{0x00, 0x00, 0x00}, {false, 0, {0, 0, 0, 0, 0}, 3}}, // an event, not a run
        {{0x7F, 0xFF, 0xFF}, {false, 0, {15, 7, 31, 15, 127}, 3}},
        {{0x81}, {true, 1, {}, 1}},
        {{0xC0}, {true, 64, {}, 1}},
        {{0xFF}, {true, 127, {}, 1}},
    };
    for (const Case& c : cases) {
        const TrackEntry got = decode_event(view(c.bytes), 0);
        EXPECT_EQ(got.is_run, c.expected.is_run);
        EXPECT_EQ(got.run_rows, c.expected.run_rows);
        EXPECT_EQ(got.event, c.expected.event);
        EXPECT_EQ(got.length, c.expected.length);
    }
}

TEST(DecodeEvent, BuilderEncodingRoundTrips) {
    // Instrument 26 needs all five bits, so both the builder and the decoder must handle the half
    // that shares a byte with note and octave.
    const Bytes b = note_event(12, 7, 26, 9, 99);
    const TrackEntry e = decode_event(view(b), 0);
    EXPECT_EQ(e.event, (Event{12, 7, 26, 9, 99}));
}

TEST(WalkTrack, EndsBehindTheEntryThatReaches64Rows) {
    struct Case {
        const char* what;
        Bytes track;
        Position expected_end;
    };
    Bytes sixty_events_then_long_run;
    for (int i = 0; i < 60; ++i) {
        const Bytes e = note_event(1, 1, 1);
        sixty_events_then_long_run.insert(sixty_events_then_long_run.end(), e.begin(), e.end());
    }
    // The 60 events fill 180 bytes, so the walk must end at 181, although this run overshoots the
    // 64 rows by four.
    sixty_events_then_long_run.push_back(0x88); // 60 + 8 rows: past row 63
    sixty_events_then_long_run.push_back(0x55); // next track's bytes, not part of this one
    Bytes all_events;
    for (int i = 0; i < 64; ++i) {
        const Bytes e = note_event(0, 0, 0);
        all_events.insert(all_events.end(), e.begin(), e.end());
    }
    all_events.push_back(0xC0);
    // Most tracks are followed by one more readable entry, so a walk that missed its stop would
    // return a larger end instead of the expected one.
    const Case cases[] = {
        {"one run of 64", {0xC0, 0xC0}, 1},
        {"a run of 127", {0xFF, 0xC0}, 1},
        {"63 rows then a run of 1", {0xBF, 0x81, 0xC0}, 2},
        {"an event then 63 empty rows", {0x10, 0x00, 0x00, 0xBF, 0xC0}, 4},
        {"60 events then a run past row 63", sixty_events_then_long_run, 181},
        {"64 all-zero events", all_events, 192},
    };
    for (const Case& c : cases) EXPECT_EQ(walk_track(view(c.track), 0), c.expected_end) << c.what;
}

TEST(ModuleLookups, HeaderOrderPatternAndInstrumentFields) {
    ModuleBuilder b;
    b.orders({2, 0, 1})
        .instrument(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        .instrument(26, {26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16});
    // Channel 8 gets numbers from 500 up, which do not fit in one byte, so the lookup must read
    // whole words.
    for (int p = 0; p < 6; ++p) b.pattern({p, 10 + p, 20 + p, 30 + p, 40, 50, 60, 70, 500 + p});
    b.track(0, {run(64)});
    const Bytes bytes = b.build();
    const Module m = view(bytes);
    EXPECT_EQ(song_length(m), 3);
    EXPECT_EQ(last_pattern(m), 5);
    EXPECT_EQ(order_pattern(m, 0), 2);
    EXPECT_EQ(order_pattern(m, 2), 1);
    EXPECT_EQ(pattern_track(m, 3, 0), 3);
    EXPECT_EQ(pattern_track(m, 3, 2), 23);
    EXPECT_EQ(pattern_track(m, 5, 8), 505);
    // Six patterns: the track count word at 1072 + 108, the first track number right behind it.
    EXPECT_EQ(track_count_position(m), 1180u);
    EXPECT_EQ(track_count(m), 1);
    EXPECT_EQ(read_word(m.bytes, 1182), 0);
    // Track data follows the two-byte number at 1182; a run of 64 rows is 0x80 + 64.
    EXPECT_EQ(bytes[1184], 0xC0);
    const InstrumentRegisters first = instrument_registers(m, 1);
    EXPECT_EQ(first.mod_character, 1);
    EXPECT_EQ(first.car_level, 7);
    EXPECT_EQ(first.feedback_connection, 11);
    const InstrumentRegisters last = instrument_registers(m, 26);
    EXPECT_EQ(last.mod_character, 26);
    // Its eleven registers end at 932, where the song length byte stands.
    EXPECT_EQ(bytes[921], 26); // instrument 26's registers start at offset 921
    EXPECT_EQ(last.feedback_connection, 16);
}

} // namespace
} // namespace md::music
