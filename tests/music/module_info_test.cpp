// Module facts: the song's loop and duration (counting jumps and speed changes, at a given tick
// rate) and the module's facts.
#include "music/module_info.h"

#include "support/module_builder.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::effect_event;
using test::ModuleBuilder;
using test::note_event;
using test::run;

// The checked view of `bytes`, which must pass the module check.
CheckedModule checked(const test::Bytes& bytes) {
    ModuleCheck check = validate_module(bytes);
    if (!check.module) ADD_FAILURE() << "the test module fails the check: " << check.message;
    return check.module.value();
}

// Orders over patterns that differ only in channel 0's track: pattern p plays track p + 1, which
// holds the event given for p on row `row` (the other eight channels play the empty track 0).
ModuleBuilder song(std::initializer_list<int> orders, std::vector<test::Bytes> pattern_events,
                   int row = 0) {
    ModuleBuilder b;
    b.orders(orders).instrument(1, test::test_instrument()).track(0, {run(64)});
    int p = 0;
    for (const test::Bytes& e : pattern_events) {
        b.pattern({p + 1, 0, 0, 0, 0, 0, 0, 0, 0});
        if (row == 0)
            b.track_padded(p + 1, {e});
        else
            b.track_padded(p + 1, {run(row), e});
        ++p;
    }
    return b;
}

// The frame (1-based) on which tick k runs with the pair (a, b).
std::uint64_t frame_of_tick(std::uint64_t k, std::uint64_t a, std::uint64_t b) {
    std::uint64_t frame = 0;
    for (std::uint64_t i = 1; i <= k; ++i) frame += i % 2 ? a : b;
    return frame;
}

TEST(SongLoop, FindsTheFirstReturnCountingJumpsAndSpeed) {
    struct Case {
        const char* what;
        ModuleBuilder module;
        TickRatePair rate;
        std::uint64_t loop_tick, return_tick; // sequencer ticks from the start
        int loop_order, loop_row;
    };
    const test::Bytes plain = note_event(1, 4, 1);
    const Case cases[] = {
        // Row r of a pass is played on tick 6 (r + 1) at speed 6.
        {"one order", song({0}, {plain}), {2, 2}, 6, 6 * 65, 0, 0},
        {"three orders at (1, 2)", song({0, 1, 0}, {plain, plain}), {1, 2}, 6, 6 * 193, 0, 0},
        {"jump back to order 1 from the last row",
         song({0, 1, 2}, {plain, plain, effect_event(5, 1)}, 63),
         {2, 2},
         6 * 65,
         6 * 193,
         1,
         0},
        {"break at row 3 of order 0",
         song({0, 1}, {effect_event(6, 0), plain}, 3),
         {1, 1},
         6,
         6 * 69,
         0,
         0},
        {"speed 3 from row 0", song({0}, {effect_event(7, 3)}), {2, 2}, 6, 6 + 3 * 64, 0, 0},
        // 64 rows at speed 3 and the break row of order 1: an odd tick, so a then b matters.
        {"speed 3, then a break on order 1's first row, at (1, 2)",
         song({0, 1}, {effect_event(7, 3), effect_event(6, 0)}),
         {1, 2},
         6,
         6 + 3 * 65,
         0,
         0},
        {"pair bytes of 0 are 256 frames", song({0}, {plain}), {0, 0}, 6, 6 * 65, 0, 0},
    };
    for (const Case& c : cases) {
        const test::Bytes bytes = c.module.build();
        const SongLoop loop = song_loop(checked(bytes), c.rate);
        const std::uint64_t a = c.rate.a ? c.rate.a : 256, b = c.rate.b ? c.rate.b : 256;
        EXPECT_EQ(loop.loop_frame, frame_of_tick(c.loop_tick, a, b)) << c.what;
        EXPECT_EQ(loop.return_frame, frame_of_tick(c.return_tick, a, b)) << c.what;
        EXPECT_EQ(loop.loop_order, c.loop_order) << c.what;
        EXPECT_EQ(loop.loop_row, c.loop_row) << c.what;
        EXPECT_DOUBLE_EQ(module_facts(checked(bytes), c.rate).duration_seconds,
                         static_cast<double>(loop.return_frame - 1) / 70.0)
            << c.what;
    }
}

TEST(SongLoop, BreakPastTheSongReturnsToTheStart) {
    ModuleBuilder b;
    b.orders({0, 1})
        .track(0, {run(64)})
        .pattern({1, 0, 0, 0, 0, 0, 0, 0, 0})
        .pattern({2, 0, 0, 0, 0, 0, 0, 0, 0})
        .track(1, {run(63), effect_event(5, 1)})            // order 0, row 63: jump to order 1
        .track(2, {run(20), effect_event(6, 40), run(43)}); // order 1, row 20: break to 40 of 2
    // Order 0 rows 0..63, order 1 rows 0..20, then the break past the song: order 0, row 0.
    const test::Bytes bytes = b.build();
    const SongLoop loop = song_loop(checked(bytes), {1, 1});
    EXPECT_EQ(loop.loop_order, 0);
    EXPECT_EQ(loop.loop_row, 0);
    EXPECT_EQ(loop.return_frame, 6u * (64 + 21 + 1));
}

TEST(ModuleFacts, CountsTextsWhatThePlayedTracksUseAndTheLoop) {
    ModuleBuilder b;
    b.title("Northern Lights").author("A. Composer").orders({0, 1, 0});
    b.instrument(3, test::test_instrument()).instrument(7, test::test_instrument());
    b.pattern({1, 2, 0, 0, 0, 0, 0, 0, 0}).pattern({0, 0, 0, 0, 0, 0, 0, 0, 1}).pattern_all(9);
    b.track(0, {run(64)})
        .track_padded(1, {note_event(1, 4, 3, 0, 37), note_event(2, 4, 0, 7, 3)})
        .track_padded(2, {note_event(5, 4, 7, 9, 31), note_event(0, 0, 0, 0, 0)})
        .track_padded(9, {note_event(1, 1, 12, 2, 5)}); // pattern 2 is never played
    const test::Bytes bytes = b.build();
    const ModuleFacts facts = module_facts(checked(bytes), {2, 2});
    EXPECT_EQ(facts.title, "Northern Lights");
    EXPECT_EQ(facts.author, "A. Composer");
    EXPECT_EQ(facts.song_length, 3u);
    EXPECT_EQ(facts.patterns, 3u);
    EXPECT_EQ(facts.tracks, 4u);
    EXPECT_EQ(facts.instruments, (std::vector<int>{3, 7}));
    EXPECT_EQ(facts.effects, (std::vector<int>{0, 7, 9}));
    // Speed 3 from row 1 of the first pass: rows at ticks 6, 12, then every 3.
    EXPECT_DOUBLE_EQ(facts.duration_seconds, (2.0 * (12 + 3 * (3 * 64 - 1)) - 1) / 70.0);
    const SongLoop loop = song_loop(checked(bytes), {2, 2});
    EXPECT_EQ(facts.loop.loop_frame, loop.loop_frame);
    EXPECT_EQ(facts.loop.return_frame, loop.return_frame);
}

TEST(ModuleFacts, TextsStopAtTheFieldEndAndShowOddBytesAsMarks) {
    ModuleBuilder b;
    b.orders({0}).pattern_all(0).track(0, {run(64)});
    test::Bytes bytes = b.build();
    for (int i = 0; i < 24; ++i) bytes[i] = 'A' + i; // no NUL in the field
    bytes[24] = 0x01;
    bytes[25] = 'x';
    bytes[26] = 0;
    const ModuleFacts facts = module_facts(checked(bytes), {2, 2});
    EXPECT_EQ(facts.title, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(facts.author, "?x");
    EXPECT_TRUE(facts.instruments.empty());
    EXPECT_TRUE(facts.effects.empty());
}

} // namespace
} // namespace md::music
