// The glyph map lookup and draw_text.
#include "gfx/text.h"

#include "support/gfx_content.h"

#include <gtest/gtest.h>

namespace md::gfx {
namespace {

// Looks up character codes in the glyph map and draws NUL-ended texts, comparing the picture cell
// by cell with the glyph bytes. A draw takes a target image, a background image and a start
// offset, puts each glyph nine pixels right of the one before and returns the position just after
// the NUL. That return value lets several texts stored back to back be drawn in turn. Most tests
// keep a copy of the image from before the draw as the reference for pixels without ink.
class TextTest : public testing::Test {
  protected:
    std::array<std::uint8_t, GLYPH_MAP_BYTES> map = test::make_glyph_map();
    // These are the numbers of 'A', 'B', '0' and '/', the visible characters the tests draw.
    std::array<std::uint8_t, GLYPH_SET_BYTES> glyphs = test::make_text_glyphs({0, 1, 26, 48});
    Font font{map, glyphs};

    // True when the 9x7 cell at `offset` shows glyph g over `under` (0 bytes show `under`).
    ::testing::AssertionResult cell_shows(const Image& image, const Image& under,
                                          std::size_t offset, int g) {
        // Rebuilds the expected cell from the glyph bytes and stops at the first pixel that
        // differs, so a failure names its row and column.
        for (int r = 0; r < TEXT_GLYPH_HEIGHT; ++r) {
            for (int c = 0; c < TEXT_GLYPH_WIDTH; ++c) {
                const std::size_t at = offset + r * IMAGE_PITCH + c;
                const std::uint8_t ink = glyphs[g * GLYPH_BYTES + r * TEXT_GLYPH_WIDTH + c];
                const std::uint8_t want = ink != 0 ? ink : under[at];
                if (image[at] != want)
                    return ::testing::AssertionFailure() << "row " << r << " col " << c << ": "
                                                         << int(image[at]) << " not " << int(want);
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TextTest, GlyphNumbersOfTheMapAndOutsideIt) {
    struct Case {
        int code;
        int glyph;
    };
    // Letters take 0 to 25 and digits 26 to 35. Codes without a glyph, such as '#', share 49 with
    // the space, and so do 31 and 98, which lie just outside the map.
    const Case cases[] = {{'A', 0},  {'Z', 25}, {'0', 26}, {'9', 35}, {'.', 36}, {'/', 48},
                          {'@', 45}, {' ', 49}, {'#', 49}, {'a', 49}, {'_', 50}, {0, 49},
                          {31, 49},  {98, 49},  {'z', 49}, {255, 49}};
    for (const Case& c : cases)
        EXPECT_EQ(glyph_number(font, static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

TEST_F(TextTest, DrawsGlyphsNinePixelsApartWithTransparentBackground) {
    Image image = test::make_background();
    const Image before = image;
    const std::uint8_t text[] = {'A', '0', ' ', '/', 'B', 0};
    // 135 * 320 + 20 = 43220, which needs the unsigned 16-bit type; a signed one ends at 32767.
    const std::uint16_t start = image_offset(20, 135);
    // With the same image as target and background, a zero glyph byte writes back the pixel
    // already there.
    const std::uint8_t* next = draw_text(image, image, font, text, start);

    EXPECT_EQ(next, text + 6);
    EXPECT_TRUE(cell_shows(image, before, start, 0));
    EXPECT_TRUE(cell_shows(image, before, start + 9, 26));
    EXPECT_TRUE(cell_shows(image, before, start + 18, BLANK_GLYPH));
    EXPECT_TRUE(cell_shows(image, before, start + 27, 48));
    EXPECT_TRUE(cell_shows(image, before, start + 36, 1));
    // Nothing outside the five cells changed.
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            // Five cells of nine pixels fill columns 20 to 64, and seven rows fill 135 to 141.
            if (y < 135 || y >= 142 || x < 20 || x >= 65) {
                ASSERT_EQ(image[image_offset(x, y)], before[image_offset(x, y)]) << x << "," << y;
            }
        }
    }
}

TEST_F(TextTest, ZeroGlyphBytesTakeTheBackgroundImagesPixel) {
    Image image;
    // The fill of 200 differs from the background image, so skipping zero bytes instead of copying
    // the background would leave 200s in the cell.
    image.fill(200);
    const Image background = test::make_background();
    const std::uint8_t text[] = {'B', 0};
    draw_text(image, background, font, text, image_offset(3, 4));
    EXPECT_TRUE(cell_shows(image, background, image_offset(3, 4), 1));
}

TEST_F(TextTest, CodesOutsideTheMapDrawABlankCellAndAdvance) {
    Image image = test::make_background();
    const Image before = image;
    // Both unknown codes still take nine pixels each, which puts 'A' at offset 18.
    const std::uint8_t text[] = {7, 200, 'A', 0};
    draw_text(image, image, font, text, image_offset(0, 0));
    EXPECT_TRUE(cell_shows(image, before, 0, BLANK_GLYPH));
    EXPECT_TRUE(cell_shows(image, before, 9, BLANK_GLYPH));
    EXPECT_TRUE(cell_shows(image, before, 18, 0));
}

TEST_F(TextTest, EmptyTextDrawsNothingAndReturnsThePositionAfterItsNul) {
    Image image = test::make_background();
    const Image before = image;
    // The 'A' behind the first NUL would appear in the image if drawing ran past the end of the
    // text.
    const std::uint8_t text[] = {0, 'A', 0};
    EXPECT_EQ(draw_text(image, image, font, text, 100), text + 1);
    EXPECT_EQ(image, before);
}

TEST_F(TextTest, TwoTextsInARowSitAtTheirOwnOffsets) {
    Image image = test::make_background();
    const Image before = image;
    const std::uint8_t texts[] = {'A', 'B', 0, '0', 0};
    const std::uint8_t* second = draw_text(image, image, font, texts, image_offset(20, 135));
    // Stops the test if the pointer is wrong, because the next lines read through it.
    ASSERT_EQ(second, texts + 3);
    EXPECT_EQ(*second, '0');
    EXPECT_EQ(draw_text(image, image, font, second, image_offset(20, 145)), texts + 5);
    EXPECT_TRUE(cell_shows(image, before, image_offset(20, 135), 0));
    EXPECT_TRUE(cell_shows(image, before, image_offset(29, 135), 1));
    EXPECT_TRUE(cell_shows(image, before, image_offset(20, 145), 26));
    // The second text has a single character, so the cell after it must be untouched; a blank
    // glyph expects just that.
    EXPECT_TRUE(cell_shows(image, before, image_offset(29, 145), BLANK_GLYPH));
}

} // namespace
} // namespace md::gfx
