// Decompiling and compiling again: the compiler's own modules come back byte for byte, and
// modules laid out in ways the compiler never writes come back playing the same. The reader
// refuses modules that break the format's rules, naming the offset.
#include "notation/compile.h"
#include "notation/module_read.h"
#include "notation/notation_write.h"
#include "support/module_builder.h"
#include "test_name.h"
#include "tune_compare.h"

#include <gtest/gtest.h>

namespace md::notation {
namespace {

// Every kind of cell, field and effect the notation has, on several patterns sharing columns.
const char* RICH_SOURCE = R"(title  "ESC \"Q\" \\ \x7F"
author "A"
instrument 1 "LEAD"
  modulator mult 2  level 30  ksl 1  attack 15  decay 2  sustain 4  release 6  wave 1  hold vibrato
  carrier   mult 1  level 0   attack 15 decay 3 sustain 3 release 7 wave 2 tremolo ksr
  feedback 4 connection fm
instrument 7 "ODD"
  registers 21 3F F0 57 07 01 00 F4 57 04 3B
instrument 26 "LAST ONE OF TWENTY-SIX"
  modulator mult 15 level 63 ksl 3 attack 0 decay 0 sustain 15 release 15 wave 3
  carrier   mult 0 level 1 attack 1 decay 1 sustain 1 release 1
  feedback 7 connection additive
order 0 1 0 2
pattern 0
00 | C-4 01 7035 | C-2 26 7003 | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | B-7 07 9001
01 | --- .. .... | ..5 .. 0000 | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. 9011
02 | ... 01 4063 | D#3 .. 1127 | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. 9021
63 | F#1 .. 2099 | G#0 .. 8000 | A#6 .. 3099 | ... .. 5003 | ... .. 6070 | ... .. A127 | ... .. F000 | ... .. 9059 | ... .. 9039
pattern 1
10 | C-4 01 7035 | C-2 26 7003 | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | B-7 07 9001
pattern 2
00 | C-4 01 7035 | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. 0047
)";

std::vector<std::uint8_t> compile_ok(const std::string& text) {
    CompileResult r = compile_notation(text, "rt.tune");
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : format_diagnostic(r.errors[0]));
    return r.module;
}

Tune read_ok(const std::vector<std::uint8_t>& bytes) {
    ReadResult r = read_module(bytes, "rt.mod");
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : format_diagnostic(r.errors[0]));
    return r.tune;
}

TEST(RoundTrip, CompiledModulesComeBackByteForByte) {
    std::vector<std::uint8_t> first = compile_ok(RICH_SOURCE);
    ASSERT_FALSE(first.empty());
    Tune decoded = read_ok(first);
    std::string text = write_notation(decoded);
    std::vector<std::uint8_t> second = compile_ok(text);
    EXPECT_EQ(first, second);
    // and the text itself is stable from there on
    EXPECT_EQ(write_notation(read_ok(second)), text);
}

TEST(RoundTrip, TheDecodedTuneHoldsWhatTheSourceSaid) {
    CompileResult c = compile_notation(RICH_SOURCE, "rt.tune");
    ASSERT_TRUE(c.errors.empty());
    EXPECT_EQ(test::first_difference(read_ok(c.module), c.tune), "");
    EXPECT_EQ(c.tune.title, "ESC \"Q\" \\ \x7F");
    EXPECT_EQ(c.tune.instruments[6].registers[4], 7); // waveform byte beyond the fields
}

// A module with shapes the compiler never writes: an odd track numbering in reverse order,
// runs split in two, a final run past row 63, an unreferenced track, a track shared by channels
// and patterns, 0xFF name padding, leftover order entries, an unplayed pattern naming a track
// that does not exist, an instrument used but never filled in, and bytes behind the last track.
std::vector<std::uint8_t> odd_module() {
    using namespace md::test;
    const InstrumentImage bass = {1, 2, 3, 4, 0, 6, 7, 8, 9, 0, 14};
    Bytes m = ModuleBuilder()
                  .title("ODD LAYOUT")
                  .author("TEST")
                  .instrument(1, bass)
                  .instrument(3, test_instrument(1))
                  .orders({1, 0, 1})
                  .pattern({500, 500, 500, 9, 9, 9, 500, 500, 575})
                  .pattern({9, 77, 500, 500, 500, 500, 500, 500, 500})
                  .pattern({123, 500, 500, 500, 500, 500, 500, 500, 500}) // 123 is not stored
                  .track(77, {note_event(10, 3, 3, 0, 37), run(1), run(1), note_event(0, 0, 0),
                              run(16), note_event(5, 0, 0, 4, 0), run(127)})
                  .track(9, {run(16), run(16), note_event(1, 4, 1, 7, 7), run(31)})
                  .track(500, {run(64)})
                  .track(3, {run(1), note_event(0, 0, 0), run(62)}) // named by no pattern
                  .track(575, {effect_event(5, 0, 18), note_event(0, 0, 0), run(62)})
                  .tail({0, 0, 0, 9})
                  .build();
    const std::string name = "BASS";
    std::copy(name.begin(), name.end(), m.begin() + 48); // the rest of the name stays 0xFF
    m[934 + 3] = 7;                                      // leftovers behind the song length
    m[934 + 4] = 2;
    return m;
}

TEST(RoundTrip, OddLayoutsAreDecodedAsThePlayerWouldPlayThem) {
    std::vector<std::uint8_t> bytes = odd_module();
    Tune t = read_ok(bytes);
    ASSERT_EQ(t.patterns.size(), 3u);
    EXPECT_EQ(t.order, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(t.instruments[0].name, "BASS");
    EXPECT_EQ(t.instruments[0].registers[10], 14);
    EXPECT_TRUE(t.instruments[2].defined);
    EXPECT_TRUE(t.instruments[17].defined); // used by an event
    EXPECT_FALSE(t.instruments[1].defined);
    const Column& c77 = t.patterns[1].channels[1];
    EXPECT_EQ(c77[0], (Cell{false, 10, 3, 3, 0, 37}));
    EXPECT_TRUE(c77[1].empty);
    EXPECT_TRUE(c77[2].empty);
    EXPECT_EQ(c77[3], (Cell{false, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(c77[4].empty);
    EXPECT_EQ(c77[20], (Cell{false, 5, 0, 0, 4, 0}));
    EXPECT_TRUE(c77[21].empty);
    const Column& c9 = t.patterns[0].channels[3];
    EXPECT_EQ(c9[32], (Cell{false, 1, 4, 1, 7, 7}));
    for (int row = 0; row < 64; ++row) {
        if (row != 32) {
            EXPECT_TRUE(c9[row].empty) << row;
        }
    }
    EXPECT_EQ(t.patterns[1].channels[0], c9); // shared track
    EXPECT_EQ(t.patterns[0].channels[8][0], (Cell{false, 0, 0, 18, 5, 0}));
    EXPECT_EQ(t.patterns[0].channels[8][1], (Cell{false, 0, 0, 0, 0, 0}));
    for (const Cell& c : t.patterns[2].channels[0]) EXPECT_TRUE(c.empty);
}

TEST(RoundTrip, OddLayoutsComeBackPlayingTheSame) {
    std::vector<std::uint8_t> bytes = odd_module();
    Tune original = read_ok(bytes);
    std::vector<std::uint8_t> recompiled = compile_ok(write_notation(original));
    ASSERT_FALSE(recompiled.empty());
    EXPECT_EQ(test::first_difference(read_ok(recompiled), original), "");
    EXPECT_NE(recompiled, bytes); // laid out afresh: the comparison above is the real check
    EXPECT_EQ(compile_ok(write_notation(read_ok(recompiled))), recompiled);
}

// Modules made by changing bytes of a compiled one at random (a fixed seed): each is either
// refused with a message or, when the reader takes it, comes back playing the same.
TEST(RoundTrip, ChangedModulesAreRefusedOrComeBackPlayingTheSame) {
    const std::vector<std::uint8_t> base = compile_ok(RICH_SOURCE);
    ASSERT_FALSE(base.empty());
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int taken = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> m = base;
        for (int k = 0; k < 1 + round % 4; ++k) {
            // mostly the song data behind the instruments, where the structure is
            std::size_t at = next() % 4 ? 932 + next() % (m.size() - 932) : next() % m.size();
            m[at] = static_cast<std::uint8_t>(next() >> 24);
        }
        if (round % 7 == 0) m.resize(m.size() - next() % 16);
        ReadResult r = read_module(m, "mutant");
        if (!r.errors.empty()) {
            ++refused;
            EXPECT_FALSE(r.errors[0].message.empty());
            continue;
        }
        ++taken;
        CompileResult again = compile_notation(write_notation(r.tune), "mutant.tune");
        ASSERT_TRUE(again.errors.empty()) << round << ": " << format_diagnostic(again.errors[0]);
        EXPECT_EQ(test::first_difference(read_ok(again.module), r.tune), "") << "round " << round;
    }
    EXPECT_GT(taken, 50); // both outcomes are exercised
    EXPECT_GT(refused, 50);
}

struct BrokenModule {
    const char* what;
    void (*spoil)(std::vector<std::uint8_t>&);
    const char* message_part;
};

std::vector<std::uint8_t> small_module() {
    using namespace md::test;
    return ModuleBuilder()
        .orders({0, 1})
        .pattern({0, 0, 0, 0, 0, 0, 0, 0, 1})
        .pattern_all(1)
        .track(0, {run(64)})
        .track(1, {note_event(1, 0, 0), run(63)})
        .build();
}
constexpr std::size_t TRACK0 = 1072 + 36 + 2; // first track number of small_module()

class RefusedModule : public ::testing::TestWithParam<BrokenModule> {};

TEST_P(RefusedModule, IsRefusedNamingTheFault) {
    std::vector<std::uint8_t> bytes = small_module();
    ASSERT_TRUE(read_module(bytes, "m").errors.empty());
    GetParam().spoil(bytes);
    ReadResult r = read_module(bytes, "m");
    ASSERT_FALSE(r.errors.empty()) << GetParam().what;
    EXPECT_NE(r.errors[0].message.find(GetParam().message_part), std::string::npos)
        << r.errors[0].message;
    EXPECT_EQ(r.errors[0].message.rfind("offset ", 0), 0u);
}

const BrokenModule BROKEN_MODULES[] = {
    {"song length 0", [](auto& m) { m[932] = 0; }, "song length is 0"},
    {"song length 129", [](auto& m) { m[932] = 129; }, "song length is 129"},
    {"order beyond last pattern", [](auto& m) { m[935] = 2; }, "beyond the last pattern"},
    {"last pattern 255", [](auto& m) { m[933] = 255; }, "last pattern is 255"},
    {"track count 0", [](auto& m) { m[TRACK0 - 2] = 0; }, "track count is 0"},
    {"track stored twice", [](auto& m) { m[TRACK0 + 3] = 0; }, "already used"},
    {"track number 576", [](auto& m) { m[TRACK0] = 0x40, m[TRACK0 + 1] = 2; }, "0..575"},
    {"played track missing", [](auto& m) { m[1072 + 18 + 4] = 9; }, "not stored"},
    {"run byte 0x80", [](auto& m) { m[TRACK0 + 2] = 0x80; }, "0x80"},
    {"instrument 27", [](auto& m) { m[TRACK0 + 6] = 0xB0, m[TRACK0 + 7] = 0x11; }, "instrument 27"},
    {"cut inside a track", [](auto& m) { m.pop_back(); }, "64 rows"},
    {"cut inside the header", [](auto& m) { m.resize(1000); }, "fixed header"},
};

INSTANTIATE_TEST_SUITE_P(Reader, RefusedModule, ::testing::ValuesIn(BROKEN_MODULES),
                         [](const auto& info) { return test::test_name(info.param.what); });

// Notes 13..15 name no pitch and the player plays them as no note; a module holding them is read,
// decompiled with the spelling ?D ?E ?F and compiled back to the same music.
TEST(RoundTrip, NotesWithoutAPitchComeBackAsTheyWere) {
    for (std::uint8_t high : {0xD0, 0xE0, 0xF0}) {
        std::vector<std::uint8_t> bytes = small_module();
        bytes[TRACK0 + 7] = high;
        Tune original = read_ok(bytes);
        const std::string text = write_notation(original);
        EXPECT_NE(text.find(std::string("?") + "DEF"[(high >> 4) - 13]), std::string::npos);
        CompileResult again = compile_notation(text, "again.tune");
        ASSERT_TRUE(again.errors.empty()) << format_diagnostic(again.errors[0]);
        EXPECT_FALSE(again.warnings.empty()); // the composer is told the note plays as none
        EXPECT_EQ(test::first_difference(read_ok(again.module), original), "");
    }
}

} // namespace
} // namespace md::notation
