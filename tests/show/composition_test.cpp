// choose_slogan, draw_slogan and compose_menu_picture.
#include "show/composition.h"

#include "gfx/text.h"
#include "show_fixture.h"

#include <gtest/gtest.h>

namespace md::show {
namespace {

// Checks how a slogan is picked from the clock, how its two lines are written into the end
// picture, and how the menu is composed from background, two sprites and nine titles. The drawing
// functions work in place, so their tests copy the picture before the call and derive the expected
// pixels from that copy. shows_text compares slogans and titles alike, while pixel loops cover the
// areas that must stay as they were.
TEST(ChooseSlogan, AsksTheClockAgainWhileTheLowFourBitsAre12To15) {
    struct Case {
        std::vector<std::uint8_t> clock;
        std::uint8_t slogan;
        int reads;
    };
    // 27 is 0x1B, so its low four bits give slogan 11 at once. 31 and 47 both end in 15 and are
    // refused, then 99, or 0x63, gives 3 on the third read.
    const Case cases[] = {{{16}, 0, 1},
                          {{27}, 11, 1},
                          {{12, 5}, 5, 2},
                          {{31, 47, 99}, 3, 3},
                          {{13, 14, 15, 0}, 0, 4}};
    for (const Case& c : cases) {
        test::ShowFixture f;
        f.dos.hundredths.assign(c.clock.begin(), c.clock.end());
        EXPECT_EQ(choose_slogan(*f.show), c.slogan);
        EXPECT_EQ(f.dos.clock_reads, c.reads);
    }
}

// True when the text's cells at `offset` show `text` with the fixture's font over `under`.
::testing::AssertionResult shows_text(const test::ShowFixture& f, gfx::ConstImageView image,
                                      gfx::ConstImageView under, std::uint16_t offset,
                                      const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph =
            gfx::glyph_bytes(f.show->text_font, static_cast<std::uint8_t>(text[i]));
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 9; ++c) {
                // Characters are 9 columns apart and rows 320 bytes. From (20, 135), offset 43220,
                // column 3 of row 1 in character 2 is 43220 + 18 + 320 + 3 = 43561.
                const std::size_t at = offset + 9 * i + r * 320 + c;
                // A zero glyph byte is transparent, so the pixel underneath must show through.
                const std::uint8_t want = glyph[r * 9 + c] != 0 ? glyph[r * 9 + c] : under[at];
                if (image[at] != want)
                    return ::testing::AssertionFailure() << "character " << i << " row " << r;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(DrawSlogan, WritesBothLinesIntoTheEndPicturesPixels) {
    test::ShowFixture f;
    const std::array<std::uint8_t, gfx::RAW_IMAGE_BYTES> before = f.show->end_picture;
    draw_slogan(*f.show, 7);
    const gfx::ConstImageView after = gfx::raw_image_pixels(
        std::span<const std::uint8_t, gfx::RAW_IMAGE_BYTES>(f.show->end_picture));
    const gfx::ConstImageView under =
        gfx::raw_image_pixels(std::span<const std::uint8_t, gfx::RAW_IMAGE_BYTES>(before));
    EXPECT_TRUE(shows_text(f, after, under, gfx::image_offset(20, 135), test::slogan_line(7, 0)));
    EXPECT_TRUE(shows_text(f, after, under, gfx::image_offset(20, 145), test::slogan_line(7, 1)));
    // Header and palette untouched; nothing changed outside columns 20..298 of the two bands.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 800, f.show->end_picture.begin()));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Column 298 is the last of 31 cells, 20 + 31 * 9 - 1, and each band is the 7 glyph
            // rows high.
            const bool band =
                x >= 20 && x <= 298 && ((y >= 135 && y < 142) || (y >= 145 && y < 152));
            if (!band) {
                ASSERT_EQ(after[gfx::image_offset(x, y)], under[gfx::image_offset(x, y)])
                    << x << "," << y;
            }
        }
}

TEST(ComposeMenuPicture, TheTwoSpritesAndTheNineTitles) {
    test::ShowFixture f;
    Show& show = *f.show;
    const gfx::Image background = show.menu_picture;
    compose_menu_picture(show);
    // TOP_SPRITE at (45, 0), RIGHT_SPRITE at (231, 30): every non-zero pixel shows.
    const gfx::Sprite& top = show.top_sprite;
    for (int r = 0; r < top.height; ++r)
        for (int c = 0; c < top.width; ++c) {
            const std::uint8_t s = top.pixels[r * top.width + c];
            const std::size_t at = gfx::image_offset(45 + c, r);
            ASSERT_EQ(show.menu_picture[at], s != 0 ? s : background[at]) << c << "," << r;
        }
    const gfx::Sprite& right = show.right_sprite;
    EXPECT_EQ(show.menu_picture[gfx::image_offset(231 + 1, 30)], right.pixels[1]);
    EXPECT_EQ(show.menu_picture[gfx::image_offset(230, 30)],
              background[gfx::image_offset(230, 30)]);
    // The nine titles at their table offsets, rows 58 + 15 i.
    gfx::Image without_titles = background;
    gfx::SavedRect unused;
    // Redraws the sprites on the saved background, giving shows_text the pixels expected behind
    // the titles' transparent parts.
    gfx::draw_sprite(without_titles, show.top_sprite, 45, 0, 255, unused);
    gfx::draw_sprite(without_titles, show.right_sprite, 231, 30, 255, unused);
    for (int i = 0; i < res::TUNE_COUNT; ++i) {
        std::string title = "  TUNE " + std::to_string(i + 1) + " TITLE";
        // The padding extends the check to 19 cells, or 171 columns, past the visible words.
        title.resize(19, ' ');
        EXPECT_EQ(test::TITLE_OFFSETS[i] / 320, 58 + 15 * i);
        EXPECT_TRUE(shows_text(f, show.menu_picture, without_titles, test::TITLE_OFFSETS[i], title))
            << i;
    }
}

TEST(ComposeMenuPicture, TitlesCoverTheSpritesAndTheCountEndsTheTable) {
    test::ShowFixture f;
    Show& show = *f.show;
    // Title 0 moved onto TOP_SPRITE (rows 10..16, columns 50..220); a tenth entry behind the
    // nine that the count of 9 must leave unread.
    std::vector<std::uint8_t> table(f.storage.title_table.begin(), f.storage.title_table.end());
    const std::uint16_t on_sprite = gfx::image_offset(50, 10);
    // Bytes 2 and 3 hold title 0's offset, low byte first: (50, 10) is 3250, or 0x0CB2, stored as
    // 0xB2, 0x0C.
    table[2] = on_sprite & 0xFF;
    table[3] = on_sprite >> 8;
    const std::uint16_t decoy = gfx::image_offset(240, 5);
    const std::string decoy_text = "TEST";
    table.push_back(decoy & 0xFF);
    table.push_back(decoy >> 8);
    table.insert(table.end(), decoy_text.begin(), decoy_text.end());
    table.push_back(0);
    // The Show already exists, so this test relies on compose_menu_picture reading the table
    // through the fixture's content, not from a copy made at construction.
    f.content.title_table = table;

    // Must be copied before compose_menu_picture draws the titles into the same picture.
    gfx::Image without_titles = show.menu_picture;
    gfx::SavedRect unused;
    gfx::draw_sprite(without_titles, show.top_sprite, 45, 0, 255, unused);
    gfx::draw_sprite(without_titles, show.right_sprite, 231, 30, 255, unused);
    compose_menu_picture(show);

    std::string title = "  TUNE 1 TITLE";
    title.resize(19, ' ');
    EXPECT_TRUE(shows_text(f, show.menu_picture, without_titles, on_sprite, title));
    // The decoy's four cells would fill columns 240..275 of rows 5..11, so a read past the ninth
    // entry would show here.
    for (int y = 5; y < 12; ++y)
        for (int x = 240; x < 240 + 9 * 4; ++x)
            ASSERT_EQ(show.menu_picture[gfx::image_offset(x, y)],
                      without_titles[gfx::image_offset(x, y)])
                << x << "," << y;
}

} // namespace
} // namespace md::show
