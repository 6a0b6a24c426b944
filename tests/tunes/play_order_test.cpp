// The play-through follows the order list, jumps, breaks and speed changes as the sequencer does,
// and stops where the song repeats; the piano roll draws from it.
#include "piano_roll.h"
#include "play_order.h"

#include <gtest/gtest.h>

namespace tunec {
namespace {

Tune tune_of(int patterns, std::vector<std::uint8_t> order) {
    Tune t;
    t.patterns.resize(patterns);
    t.order = std::move(order);
    return t;
}

void put(Tune& t, int p, int ch, int row, Cell c) {
    t.patterns[p].channels[ch][row] = c;
}

Cell fx(int effect, int parameter) {
    return Cell{
        false, 0, 0, 0, static_cast<std::uint8_t>(effect), static_cast<std::uint8_t>(parameter)};
}

TEST(PlayThrough, PlainOrderListRepeatsFromTheTop) {
    Tune t = tune_of(2, {0, 1, 0});
    PlayThrough p = play_through(t);
    ASSERT_TRUE(p.loops);
    EXPECT_EQ(p.rows.size(), 3u * 64);
    EXPECT_EQ(p.total_ticks, 3 * 64 * 6);
    EXPECT_EQ(p.loop_row, 0);
    EXPECT_EQ(p.rows[64].pattern, 1);
    EXPECT_EQ(p.rows[64].start_tick, 64 * 6);
}

TEST(PlayThrough, JumpOnTheLastRowLoopsPastTheIntroAndSpeedsCount) {
    Tune t = tune_of(3, {0, 1, 2});
    put(t, 0, 3, 0, fx(7, 3));  // speed 3 from row 0
    put(t, 1, 8, 0, fx(7, 31)); // a tempo mark is not a speed
    put(t, 1, 0, 0, fx(7, 4));
    put(t, 2, 5, 63, fx(5, 1)); // back to order 1
    PlayThrough p = play_through(t);
    ASSERT_TRUE(p.loops);
    ASSERT_EQ(p.rows.size(), 3u * 64);
    EXPECT_EQ(p.rows[p.loop_row].order_index, 1);
    EXPECT_EQ(p.rows[p.loop_row].row, 0);
    EXPECT_EQ(p.rows[64].speed, 31); // channel 8 comes last and sets 31
    EXPECT_EQ(p.total_ticks, 64 * 3 + 64 * 31 + 64 * 31);
}

TEST(PlayThrough, PatternBreaksAndJumpsBeyondTheSongGoWhereTheSequencerGoes) {
    Tune t = tune_of(3, {0, 1, 2});
    put(t, 0, 2, 3, fx(6, 70));  // after row 3: order 1, row 70 & 63 = 6
    put(t, 1, 2, 10, fx(5, 9));  // order 9 is past the end: order 0, row 0
    put(t, 1, 7, 10, fx(6, 20)); // ... but channel 7 decides: order 2, row 20
    put(t, 2, 0, 30, fx(6, 5));  // break on the last order: order 0 row 0
    PlayThrough p = play_through(t);
    ASSERT_TRUE(p.loops);
    std::vector<std::pair<int, int>> expected_starts = {{0, 0}, {1, 6}, {2, 20}};
    ASSERT_EQ(p.rows.size(), 4u + 5u + 11u);
    EXPECT_EQ(p.rows[4].order_index, 1);
    EXPECT_EQ(p.rows[4].row, 6);
    EXPECT_EQ(p.rows[9].order_index, 2);
    EXPECT_EQ(p.rows[9].row, 20);
    EXPECT_EQ(p.rows.back().row, 30);
    EXPECT_EQ(p.loop_row, 0);
}

TEST(PianoRoll, NotesLanesPatternStartsAndTheLoopPointAreDrawn) {
    Tune t = tune_of(2, {0, 1});
    put(t, 0, 0, 0, Cell{false, 1, 4, 0, 0, 0});  // C-4 on channel 0 at tick 0
    put(t, 0, 0, 32, Cell{false, 1, 5, 0, 0, 0}); // C-5 at row 32
    put(t, 1, 4, 63, fx(5, 1));                   // loop to order 1
    put(t, 1, 0, 10, fx(4, 0));                   // volume 0 ends the C-5 bar
    PianoRollLayout layout;
    RgbImage img = render_piano_roll(t, layout);
    ASSERT_EQ(img.width, 128 * 6 + 1);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Channel 0's lane spans C-4..C-5 (13 semitones): C-5 at its top, C-4 at its bottom.
    const int top = 12 + 4;
    EXPECT_EQ(at(10, top + 12 * 3), (std::array<int, 3>{255, 90, 90}));     // C-4 bar
    EXPECT_EQ(at(10, top), (std::array<int, 3>{0, 0, 0}));                  // not yet C-5
    EXPECT_EQ(at(32 * 6 + 10, top), (std::array<int, 3>{255, 90, 90}));     // C-5 bar
    EXPECT_EQ(at(32 * 6 + 10, top + 36), (std::array<int, 3>{0, 0, 0}));    // C-4 ended
    EXPECT_EQ(at(64 * 6, img.height - 2), (std::array<int, 3>{0, 200, 0})); // loop line
    // the effect mark of the jump at the foot of lane 4
    bool marked = false;
    for (int y = 0; y < img.height; ++y)
        marked = marked || at(127 * 6 + 1, y) == std::array<int, 3>{255, 0, 255};
    EXPECT_TRUE(marked);
}

} // namespace
} // namespace tunec
