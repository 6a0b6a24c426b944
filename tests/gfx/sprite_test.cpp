// draw_sprite's vertical clip and priority threshold, and restore_rect.
#include "gfx/sprite.h"

#include "support/gfx_content.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::gfx {
namespace {

// A sprite whose row r is all colour r + 1, so a blank image shows which sprite row went where.
std::vector<std::uint8_t> row_coded_sprite(int w, int h) {
    // Adding 1 keeps row 0 apart from the transparent value 0. The tallest sprite used, 255 rows,
    // ends at 255 and still fits a byte.
    return test::make_sprite(w, h, [](int, int row) { return static_cast<std::uint8_t>(row + 1); });
}

// The image rows holding each sprite row (-1 where an image row holds none), over columns x..x+w-1.
std::vector<int> sprite_row_on_image_row(const Image& image, int x, int w) {
    // Only column x decides which sprite row is present; the other columns must match it, so a row
    // drawn with a gap or a slant fails here.
    std::vector<int> rows(platform::SCREEN_HEIGHT, -1);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        const std::uint8_t v = image[image_offset(x, y)];
        if (v != 0) rows[y] = v - 1;
        for (int c = 1; c < w; ++c) EXPECT_EQ(image[image_offset(x + c, y)], v);
    }
    return rows;
}

// The height is min(y + h, 199) - max(y, 0) and is stored even when it is negative. For y = -5, h
// = 7 it is 2 - 0 = 2, starting with sprite row 5. For y = 250 it is 199 - 250 = -51 and nothing
// is drawn.
TEST(DrawSprite, ClipsVerticallyToRowsZeroTo198) {
    struct Case {
        int y, h;
        int first_sprite_row; // the sprite row on the top drawn image row
        int first_image_row;
        int rows;             // rows drawn (0 or less: none)
        std::uint16_t offset; // of the SavedRect, when rows > 0
    };
    const int x = 40, w = 6;
    const Case cases[] = {
        {-5, 7, 5, 0, 2, 40},
        {190, 10, 0, 190, 9, 190 * 320 + 40},
        {198, 7, 0, 198, 1, 198 * 320 + 40},
        {199, 7, 0, 0, 0, 0},
        {250, 7, 0, 0, -51, 0},
        {-7, 7, 0, 0, 0, 0},
        {-20, 7, 0, 0, -13, 0},
        {0, 7, 0, 0, 7, 40},
        {-1, 7, 1, 0, 6, 40},
        {-10, 255, 10, 0, 199, 40}, // cut at both ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " h " << c.h);
        Image image{};
        const std::vector<std::uint8_t> bytes = row_coded_sprite(w, c.h);
        // Starts with values no case expects for width, so a draw that left the rectangle
        // unwritten would show, even when the sprite is wholly off the screen.
        SavedRect saved{1, 2, 3};
        draw_sprite(image, sprite_from_bytes(bytes), x, static_cast<std::int16_t>(c.y), 255, saved);

        EXPECT_EQ(saved.width, w);
        EXPECT_EQ(saved.height, c.rows);
        // With no rows drawn the offset has no meaning, so callers must look at the height first.
        if (c.rows > 0) {
            EXPECT_EQ(saved.offset, c.offset);
        }
        std::vector<int> expected(platform::SCREEN_HEIGHT, -1);
        for (int r = 0; r < c.rows; ++r) expected[c.first_image_row + r] = c.first_sprite_row + r;
        EXPECT_EQ(sprite_row_on_image_row(image, x, w), expected);
        EXPECT_EQ(image[image_offset(x - 1, std::max(0, c.first_image_row))], 0);
        EXPECT_EQ(image[image_offset(x + w, std::max(0, c.first_image_row))], 0);

        // Restoring the rect from a clean picture undoes exactly the draw.
        const Image clean{};
        restore_rect(image, clean, saved);
        EXPECT_EQ(image, clean);
    }
}

TEST(DrawSprite, StoresOnlyWhereTheImageIsBelowTheThreshold) {
    struct Case {
        std::uint8_t threshold, under, sprite;
        std::uint8_t result;
    };
    // The test is strictly below: with threshold 16 a 15 is overwritten and a 16 stays. The cases
    // with sprite byte 0 keep the image whatever the threshold, because 0 is transparent.
    const Case cases[] = {
        {16, 15, 140, 140}, {16, 16, 140, 16},   {16, 0, 140, 140}, {16, 140, 141, 140},
        {255, 254, 20, 20}, {255, 255, 20, 255}, {255, 0, 0, 0},    {16, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.threshold) << " over " << int(c.under));
        Image image;
        image.fill(c.under);
        const std::vector<std::uint8_t> bytes = test::make_solid_sprite(3, 2, c.sprite);
        SavedRect saved;
        draw_sprite(image, sprite_from_bytes(bytes), 10, 10, c.threshold, saved);
        // Pixel (11, 11) is the middle column of the sprite's second row, so the result does not
        // hang on its first byte.
        EXPECT_EQ(image[image_offset(11, 11)], c.result);
        EXPECT_EQ(saved.height, 2); // the rect covers the rows even where nothing was stored
    }
}

TEST(DrawSprite, TransparentBytesLeaveTheImageAndNeighboursAlone) {
    Image image = test::make_background();
    const Image before = image;
    // A ring: border pixels 200, inside 0.
    const std::vector<std::uint8_t> bytes = test::make_sprite(5, 4, [](int c, int r) {
        return static_cast<std::uint8_t>(c == 0 || c == 4 || r == 0 || r == 3 ? 200 : 0);
    });
    SavedRect saved;
    draw_sprite(image, sprite_from_bytes(bytes), 100, 50, 255, saved);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            // The hole covers columns 101 to 103 of rows 51 and 52 and counts as outside the ring,
            // so it must still show the background.
            const bool ring = x >= 100 && x <= 104 && y >= 50 && y <= 53 &&
                              (x == 100 || x == 104 || y == 50 || y == 53);
            ASSERT_EQ(image[image_offset(x, y)], ring ? 200 : before[image_offset(x, y)])
                << x << "," << y;
        }
    }
}

TEST(RestoreRect, CopiesOnlyTheSavedRowsFromTheCleanPicture) {
    const Image clean = test::make_background();
    Image image;
    image.fill(77);
    // The offset is 198 * 320 + 300 = 63660. The second row ends at 63660 + 320 + 19 = 63999, the
    // last byte, so copying one pixel more would run off the image.
    restore_rect(image, clean, SavedRect{image_offset(300, 198), 20, 2}); // reaches the last pixel
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            const bool inside = x >= 300 && y >= 198;
            ASSERT_EQ(image[image_offset(x, y)], inside ? clean[image_offset(x, y)] : 77);
        }
    }
    Image untouched;
    untouched.fill(77);
    // Clipped draws leave such heights behind, so the restore must treat zero and negative ones as
    // nothing to do. Read as unsigned, -1 would become a huge row count.
    for (std::int16_t h : {0, -1, -300}) {
        restore_rect(untouched, clean, SavedRect{0, 20, h});
        EXPECT_EQ(untouched[0], 77);
    }
}

TEST(SpriteFromBytes, ReadsLittleEndianWidthAndHeight) {
    // 172 does not fit a signed byte, so a low byte read with its sign would give a wrong width.
    const std::vector<std::uint8_t> bytes = test::make_solid_sprite(172, 50, 17);
    const Sprite s = sprite_from_bytes(bytes);
    EXPECT_EQ(s.width, 172);
    EXPECT_EQ(s.height, 50);
    // The pixels are not copied: they start right after the four header bytes, and the byte vector
    // must outlive the sprite.
    EXPECT_EQ(s.pixels, bytes.data() + 4);
}

#ifndef NDEBUG
// Columns are not clipped as rows are; the caller must keep x at 0 or more and x + width at 320 or
// less. Here 311 + 10 = 321 is one too many. Each death check runs in a child process, so the
// image here stays blank for the last draw.
TEST(DrawSpriteDeathTest, ColumnsOutsideTheImageAreRefusedInDebugBuilds) {
    Image image{};
    const std::vector<std::uint8_t> bytes = test::make_solid_sprite(10, 2, 9);
    SavedRect saved;
    EXPECT_DEATH(draw_sprite(image, sprite_from_bytes(bytes), 311, 0, 255, saved), "");
    EXPECT_DEATH(draw_sprite(image, sprite_from_bytes(bytes), -1, 0, 255, saved), "");
    draw_sprite(image, sprite_from_bytes(bytes), 310, 0, 255, saved); // x + w = 320 is fine
    EXPECT_EQ(image[319], 9);
}
#endif

} // namespace
} // namespace md::gfx
