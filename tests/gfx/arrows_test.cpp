// The SineTable and the selector arrows.
#include "gfx/arrows.h"

#include "support/gfx_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace md::gfx {
namespace {

class SineTableTest : public testing::Test {
  protected:
    SineTable table;
    // GoogleTest makes a new fixture for each test, so each one starts from a freshly built table.
    void SetUp() override { build_sine_table(table); }
};

TEST_F(SineTableTest, KnownEntries) {
    struct Case {
        int k;
        std::int32_t cosine, sine;
    };
    const Case cases[] = {{0, 65534, 402}, {255, 29, 65180}, {1023, 64767, -113}};
    for (const Case& c : cases) {
        EXPECT_EQ(table[c.k].cosine, c.cosine) << c.k;
        EXPECT_EQ(table[c.k].sine, c.sine) << c.k;
    }
    EXPECT_EQ(table[13].cosine, 65278);
    // The extremes matter because the arrows use cosine >> 14: -64987 gives -4 and 65534 gives 3,
    // which bounds the swing to eight columns.
    const auto [lo, hi] = std::minmax_element(table.begin(), table.end(),
                                              [](auto& a, auto& b) { return a.cosine < b.cosine; });
    EXPECT_EQ(lo->cosine, -64987);
    EXPECT_EQ(hi->cosine, 65534);
}

TEST_F(SineTableTest, SwingHistogramDwellsAtBothEnds) {
    std::map<int, int> histogram;
    // The right shift rounds toward minus infinity, so small negative cosines land in bucket -1
    // and not in 0. The expected counts add up to 1,024, one for each table entry.
    for (const SineEntry& e : table) ++histogram[e.cosine >> 14];
    const std::map<int, int> expected = {{-4, 232}, {-3, 108}, {-2, 89}, {-1, 82},
                                         {0, 84},   {1, 89},   {2, 107}, {3, 233}};
    EXPECT_EQ(histogram, expected);
}

class ArrowsTest : public SineTableTest {
  protected:
    // A triangle pointing left: row 3 is filled from column 0, while rows 0 and 6 start at column
    // 3. The other pixels are 0.
    std::vector<std::uint8_t> left_bytes = test::make_sprite(5, 7, [](int c, int r) {
        return static_cast<std::uint8_t>(c >= std::abs(r - 3) ? 252 : 0);
    });
    // Solid and in a colour of its own, so column_of can tell the right arrow from the left one in
    // any of its rows.
    std::vector<std::uint8_t> right_bytes = test::make_solid_sprite(5, 7, 253);
    // Members are initialised in declaration order, so the byte arrays must stay above the sprites
    // made from them.
    Sprite left = sprite_from_bytes(left_bytes);
    Sprite right = sprite_from_bytes(right_bytes);
    Image menu = test::make_background();
    Image back = test::make_background();
    ArrowState arrows;

    // The leftmost column in `row` holding `colour`, or -1.
    int column_of(std::uint8_t colour, int row) const {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x)
            if (back[image_offset(x, row)] == colour) return x;
        return -1;
    }
};

TEST_F(ArrowsTest, FirstFrameUsesEntry13AndStandsBesideTheSelectedTitle) {
    draw_arrows(arrows, back, table, 0, left, right);
    EXPECT_EQ(arrows.arrow_phase, 13);
    // Entry 13 has cosine 65278, and 65278 >> 14 is 3, so the left arrow stands at 35 + 3 = 38 and
    // the right one at 221 - 3 = 218.
    EXPECT_EQ(arrows.left_rect.offset, image_offset(38, 58));
    EXPECT_EQ(arrows.right_rect.offset, image_offset(218, 58));
    EXPECT_EQ(arrows.left_rect.height, 7);
    EXPECT_EQ(column_of(253, 58), 218);
    EXPECT_EQ(column_of(252, 58 + 3), 38); // the left arrow's tip row is full width

    // The restore uses the rectangles kept by the last draw, so it has to run before the next draw
    // replaces them.
    restore_arrows(arrows, back, menu);
    EXPECT_EQ(back, menu);
    draw_arrows(arrows, back, table, 8, left, right);
    EXPECT_EQ(arrows.arrow_phase, 26);
    // Title 8 lies 120 rows below title 0 at row 58, which is 15 rows a title.
    EXPECT_EQ(arrows.right_rect.offset / 320, 178);
    EXPECT_EQ(arrows.left_rect.offset / 320, 178);
}

TEST_F(ArrowsTest, TheSwingMirrorsAndCoversColumns31To38And218To225) {
    std::map<int, int> left_columns;
    for (int frame = 0; frame < 1024; ++frame) {
        restore_arrows(arrows, back, menu);
        draw_arrows(arrows, back, table, 4, left, right);
        const int l = arrows.left_rect.offset % 320;
        const int r = arrows.right_rect.offset % 320;
        // The swing w cancels out in the sum, so 256 holds in every frame whatever the table
        // entry.
        ASSERT_EQ(l + r, 256) << frame; // 35 + w and 221 - w
        ++left_columns[l];
        if ((table[arrows.arrow_phase].cosine >> 14) == -4) {
            EXPECT_EQ(l, 31);
            EXPECT_EQ(r, 225);
        }
    }
    EXPECT_EQ(arrows.arrow_phase, 0); // 1,024 odd steps visit every entry once and come back
    EXPECT_EQ(left_columns.begin()->first, 31);
    EXPECT_EQ(left_columns.rbegin()->first, 38);
    // These are the counts of buckets -4 and 3 in the histogram test: 35 - 4 = 31 and 35 + 3 = 38.
    EXPECT_EQ(left_columns[31], 232);
    EXPECT_EQ(left_columns[38], 233);
}

} // namespace
} // namespace md::gfx
