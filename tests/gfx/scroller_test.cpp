// The side scroller: character feed, column move and redraw.
#include "gfx/scroller.h"

#include "support/gfx_content.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::gfx {
namespace {

// Feeds a text into a seven-pixel column one glyph row per frame and checks both the stored column
// and what reaches the back buffer. Each frame moves the column down a row, puts the next glyph
// row on top and redraws screen columns 5 to 11, with the menu picture showing wherever the column
// holds 0. The text position, the countdown and the column bytes live in the scroller state, so
// successive frames in a test build on each other. The small helpers cut out single rows for
// comparison.
class ScrollerTest : public testing::Test {
  protected:
    std::array<std::uint8_t, GLYPH_MAP_BYTES> map = test::make_glyph_map();
    std::array<std::uint8_t, GLYPH_SET_BYTES> glyphs =
        test::make_scroll_glyphs(test::make_text_glyphs({0, 1, 2, 26}));
    // Members are initialised in the order they are declared, so the map and glyph arrays have to
    // stand above the font built from them.
    Font font{map, glyphs};
    Image menu = test::make_background();
    Image back = test::make_background();

    // A first column with lettering-like bytes on rows 10..188 and 0 elsewhere.
    static std::array<std::uint8_t, SCROLL_COLUMN_BYTES> banner_image() {
        // Starts all zero, so the rows outside the lettering let the menu show. The values 248 to
        // 250 change from one row to the next, which makes a shift by one row visible.
        std::array<std::uint8_t, SCROLL_COLUMN_BYTES> image{};
        for (int r = 10; r <= 188; ++r)
            for (int j = 0; j < SCROLL_WIDTH; ++j)
                image[r * SCROLL_WIDTH + j] = static_cast<std::uint8_t>(248 + (r + j) % 3);
        return image;
    }

    // A glyph here is nine rows of seven bytes. The braces in the return take the two pointers as
    // a range, since pointers cannot convert to byte elements.
    std::vector<std::uint8_t> glyph_row(int g, int row) const {
        const std::uint8_t* p = glyphs.data() + g * GLYPH_BYTES + row * SCROLL_WIDTH;
        return {p, p + SCROLL_WIDTH};
    }
    static std::vector<std::uint8_t> column_row(const ScrollerState& s, int r) {
        const std::uint8_t* p = s.scroll_column.data() + r * SCROLL_WIDTH;
        return {p, p + SCROLL_WIDTH};
    }
};

TEST_F(ScrollerTest, FirstFrameTakesTheFirstCharacterAndMovesTheImageDownARow) {
    const auto image = banner_image();
    ScrollerState s = make_scroller(image);
    const std::uint8_t text[] = {'B', 'A', 0};
    scroller_frame(s, back, menu, text, font);

    EXPECT_EQ(s.scroll_text_pos, 1);
    EXPECT_EQ(s.scroll_countdown, 9);
    EXPECT_EQ(column_row(s, 0), glyph_row(1, 0));
    for (int r = 1; r < SCROLL_ROWS; ++r)
        ASSERT_EQ(column_row(s, r),
                  std::vector<std::uint8_t>(image.begin() + (r - 1) * 7, image.begin() + r * 7))
            << r;
    // The lettering now covers rows 11..189; the back buffer shows the column, the menu
    // picture wherever it holds 0, and nothing outside columns 5..11 changed.
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            const std::size_t at = image_offset(x, y);
            std::uint8_t want = menu[at];
            if (x >= 5 && x <= 11 && s.scroll_column[y * 7 + x - 5] != 0)
                want = s.scroll_column[y * 7 + x - 5];
            ASSERT_EQ(back[at], want) << x << "," << y;
        }
    }
    // Row 11 now holds lettering from image row 10. Rows 10 and 190 received the zero rows 9 and
    // 189, so the menu shows there.
    EXPECT_NE(back[image_offset(5, 11)], menu[image_offset(5, 11)]);
    EXPECT_EQ(back[image_offset(5, 10)], menu[image_offset(5, 10)]);
    EXPECT_EQ(back[image_offset(5, 190)], menu[image_offset(5, 190)]);
}

TEST_F(ScrollerTest, EachCharacterFeedsItsNineRowsThenTheNextIsTaken) {
    ScrollerState s = make_scroller(std::array<std::uint8_t, SCROLL_COLUMN_BYTES>{});
    const std::uint8_t text[] = {'A', 'C', '0', 0};
    // Frames 1 to 9 feed 'A' and 10 to 18 feed 'C'. The position advances on the frame that feeds
    // a character's row 0, and the '0' that follows is not yet taken by frame 18.
    for (int frame = 1; frame <= 18; ++frame) {
        scroller_frame(s, back, menu, text, font);
        const int character = (frame - 1) / 9;
        const int glyph = character == 0 ? 0 : 2;
        EXPECT_EQ(column_row(s, 0), glyph_row(glyph, (frame - 1) % 9)) << frame;
        EXPECT_EQ(s.scroll_text_pos, character + 1) << frame;
    }
    // After two characters the first one's row 0 has moved down to row 17.
    EXPECT_EQ(column_row(s, 17), glyph_row(0, 0));
    // After 18 frames, the row fed on frame f lies at 18 - f. The last row of 'A' came on frame 9
    // and is at 9; the first of 'C' came on frame 10 and is at 8.
    EXPECT_EQ(column_row(s, 9), glyph_row(0, 8));
    EXPECT_EQ(column_row(s, 8), glyph_row(2, 0));
}

TEST_F(ScrollerTest, AfterTheLastCharacterTheFirstFollowsWithoutAGap) {
    ScrollerState s = make_scroller(std::array<std::uint8_t, SCROLL_COLUMN_BYTES>{});
    const std::uint8_t text[] = {'A', 'B', 0};
    for (int frame = 1; frame <= 27; ++frame) {
        scroller_frame(s, back, menu, text, font);
        const int glyph = ((frame - 1) / 9) % 2; // A, B, A: the NUL takes no frame
        EXPECT_EQ(column_row(s, 0), glyph_row(glyph, (frame - 1) % 9)) << frame;
    }
    // Frame 19 meets the NUL at position 2 and takes 'A' again within the same frame, which leaves
    // the position at 1 rather than 3.
    EXPECT_EQ(s.scroll_text_pos, 1);
}

TEST_F(ScrollerTest, ASpaceFeedsBlankRowsAndTheBottomRowIsDropped) {
    std::array<std::uint8_t, SCROLL_COLUMN_BYTES> image{};
    for (int j = 0; j < SCROLL_WIDTH; ++j) {
        image[198 * 7 + j] = 250; // moves to the last row
        image[199 * 7 + j] = 249; // leaves the column
    }
    ScrollerState s = make_scroller(image);
    const std::uint8_t text[] = {' ', 0};
    scroller_frame(s, back, menu, text, font);
    EXPECT_EQ(column_row(s, 199), std::vector<std::uint8_t>(7, 250));
    EXPECT_EQ(column_row(s, 0), std::vector<std::uint8_t>(7, 0));
    // The column reaches screen row 199, one row further than draw_sprite goes.
    EXPECT_EQ(back[image_offset(5, 199)], 250);
    for (int j = 0; j < SCROLL_WIDTH; ++j)
        EXPECT_EQ(back[image_offset(5 + j, 0)], menu[image_offset(5 + j, 0)]);
    // The second frame pushes the 250s out. Their pixels must turn back into the menu, though
    // nothing but the scroller's own redraw touches the back buffer.
    scroller_frame(s, back, menu, text, font);
    for (int r = 0; r < SCROLL_ROWS; ++r)
        EXPECT_EQ(column_row(s, r), std::vector<std::uint8_t>(7, 0)) << r;
    EXPECT_EQ(back[image_offset(5, 199)], menu[image_offset(5, 199)]);
}

TEST_F(ScrollerTest, RedrawReplacesAnythingElseDrawnInTheColumn) {
    ScrollerState s = make_scroller(banner_image());
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y)
        for (int x = 5; x <= 11; ++x) back[image_offset(x, y)] = 252; // a banner left behind
    const std::uint8_t text[] = {' ', 0};
    scroller_frame(s, back, menu, text, font);
    // Rows 5 and 195 hold 0 in the column, so a zero byte has to write the menu pixel. Merely
    // skipping it would leave the 252 standing.
    EXPECT_EQ(back[image_offset(8, 5)], menu[image_offset(8, 5)]);
    EXPECT_EQ(back[image_offset(8, 195)], menu[image_offset(8, 195)]);
}

} // namespace
} // namespace md::gfx
