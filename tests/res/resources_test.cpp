// The resource set as linked into the program, read the way the show reads it: the RawImage
// header, the title table walked in sequence, the text layouts, the sprites' headers and colours,
// the derived fonts and scroller image, the palettes' stored forms and the fixed tables.
#include "res/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace md::res {
namespace {

// Big-endian and signed: the cast turns the bytes FF FA into -6, which the picture header needs.
int be16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(p[0] << 8 | p[1]);
}
// Little-endian and left unsigned, because screen offsets pass 32767: the last title is at 178 *
// 320 + 41 = 57001.
int le16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}

// 26 letters, 10 digits and 13 marks make the font's 49 pictures. The space is allowed too, but
// has no picture of its own.
bool in_font(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" .,!?()=-*@\"'/").find(c) != std::string_view::npos;
}
// Narrower than the font: '?', '=' and '/' have glyphs but may not appear in the scroll text.
bool in_scroll_text(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" !\"'()*,-.@").find(c) != std::string_view::npos;
}

TEST(EndPicture, HeaderPaletteAndPixelsAreAsTheShowExpects) {
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(END_PICTURE), 6), "mhwanh");
    const int fields[] = {4, 320, 200, 256, -6, -5};
    // Six two-byte fields follow the six-letter mark, at offsets 6 to 17. Zeros fill the header up
    // to 32, the palette takes the 768 bytes to 800, and the 64000 pixels end at 64800.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(be16(END_PICTURE + 6 + 2 * i), fields[i]) << i;
    EXPECT_TRUE(std::all_of(END_PICTURE + 18, END_PICTURE + 32, [](int b) { return b == 0; }));
    // The OR of the three components is zero only when each of them is.
    EXPECT_EQ(END_PICTURE[32] | END_PICTURE[33] | END_PICTURE[34], 0); // entry 0 black
    EXPECT_EQ(std::count(END_PICTURE + 800, END_PICTURE + 64800, 255), 0);
}

TEST(MenuPicture, UsesTheBackdropColoursOnly) {
    EXPECT_TRUE(std::all_of(MENU_PICTURE, MENU_PICTURE + 64000, [](int c) { return c < 16; }));
    // Not a flat fill: the backdrop has texture in every band of rows.
    for (int band = 0; band < 200; band += 40) {
        // A set keeps each colour once, so its size is the number of different colours in these 40
        // rows.
        std::set<int> colours(MENU_PICTURE + band * 320, MENU_PICTURE + (band + 40) * 320);
        EXPECT_GE(colours.size(), 4u) << "rows " << band << "..";
    }
}

TEST(TitleTable, WalksToExactlyNineTitlesAtTheirRows) {
    const int columns[9] = {45, 41, 45, 45, 41, 40, 45, 41, 41};
    const char* names[9] = {"NEON SUNRISE",     "RUBBER BAND FUNK", "GLASS OCEAN",
                            "CATACOMBS",        "VOLTAGE RUSH",     "PIXEL STORM",
                            "MIDNIGHT SHUFFLE", "IRON PARADE",      "GOODNIGHT CIRCUIT"};
    ASSERT_EQ(le16(TITLE_TABLE), 9);
    std::size_t at = 2;
    for (int i = 0; i < 9; ++i) {
        // The offset is row * 320 + column. Rows start at 58 and go down by 15, so title 1 is at
        // 73 * 320 + 41 = 23401.
        EXPECT_EQ(le16(TITLE_TABLE + at), (58 + 15 * i) * 320 + columns[i]) << i;
        at += 2;
        // The string ends at the NUL, and the step after it adds one to pass that byte. A missing
        // NUL would throw off the following offsets.
        std::string title(reinterpret_cast<const char*>(TITLE_TABLE + at));
        at += title.size() + 1;
        EXPECT_EQ(title.size(), 19u);
        EXPECT_TRUE(std::all_of(title.begin(), title.end(), in_font)) << title;
        std::size_t first = title.find_first_not_of(' '), last = title.find_last_not_of(' ');
        EXPECT_EQ(title.substr(first, last - first + 1), names[i]);
        // first is the number of spaces on the left and 18 - last the number on the right. NEON
        // SUNRISE has 12 characters, which leaves 3 and 4, so a difference of one is allowed.
        // Taking the smaller from the larger keeps the unsigned result from wrapping.
        EXPECT_LE(std::max(first, 18 - last) - std::min(first, 18 - last), 1u) << "centred";
    }
    EXPECT_EQ(at, sizeof TITLE_TABLE); // the walk ends exactly at the table's end
}

TEST(Texts, SlogansScrollTextAndSignOffKeepTheirLayouts) {
    for (int s = 0; s < 12; ++s)
        for (int line = 0; line < 2; ++line) {
            // A slogan takes 64 bytes: two lines of 31 characters, each closed by a NUL.
            const std::uint8_t* p = SLOGANS + 64 * s + 32 * line;
            std::string text(reinterpret_cast<const char*>(p), 31);
            EXPECT_EQ(p[31], 0) << s;
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), in_font)) << text;
            EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << "slogan " << s;
        }
    // Reading stops at the first NUL, so the length check below also proves that there is none
    // inside the text.
    std::string scroll(reinterpret_cast<const char*>(SCROLL_TEXT));
    EXPECT_EQ(scroll.size(), 1897u);
    EXPECT_EQ(SCROLL_TEXT[1897], 0);
    EXPECT_TRUE(std::all_of(scroll.begin(), scroll.end(), in_scroll_text));

    EXPECT_EQ(SIGN_OFF[0], '\n');
    std::string line(reinterpret_cast<const char*>(SIGN_OFF + 1), 35);
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), in_font)) << line;
    // The length is given because the four bytes end in a NUL, which would otherwise be left out
    // of the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SIGN_OFF + 36), 4),
              std::string("\n\r$\0", 4));
}

TEST(Sprites, HeadersAndColoursMatchTheirUse) {
    struct Case {
        const char* name;
        const std::uint8_t* bytes;
        // Taken from the array itself in the table below, since the size is lost once only a
        // pointer is kept.
        std::size_t size;
        int width, height, lo, hi;
    };
    const Case cases[] = {
        {"TOP_SPRITE", TOP_SPRITE, sizeof TOP_SPRITE, 172, 50, 17, 31},
        {"RIGHT_SPRITE", RIGHT_SPRITE, sizeof RIGHT_SPRITE, 89, 134, 33, 95},
        {"BANNER_SPRITE", BANNER_SPRITE, sizeof BANNER_SPRITE, 7, 179, 251, 253},
        {"LEFT_ARROW_SPRITE", LEFT_ARROW_SPRITE, sizeof LEFT_ARROW_SPRITE, 5, 7, 252, 253},
        {"RIGHT_ARROW_SPRITE", RIGHT_ARROW_SPRITE, sizeof RIGHT_ARROW_SPRITE, 5, 7, 252, 253},
        {"RISING 0", RISING_SPRITES[0].data(), RISING_SPRITES[0].size(), 22, 21, 138, 152},
        {"RISING 1", RISING_SPRITES[1].data(), RISING_SPRITES[1].size(), 18, 17, 138, 152},
        {"RISING 2", RISING_SPRITES[2].data(), RISING_SPRITES[2].size(), 15, 13, 138, 152},
        {"RISING 3", RISING_SPRITES[3].data(), RISING_SPRITES[3].size(), 11, 10, 138, 152},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(le16(c.bytes), c.width) << c.name;
        EXPECT_EQ(le16(c.bytes + 2), c.height) << c.name;
        // Two little-endian words give width and height, then comes one byte per pixel: a 5x7
        // arrow takes 4 + 35 = 39 bytes.
        ASSERT_EQ(c.size, 4u + c.width * c.height) << c.name;
        int drawn = 0;
        for (std::size_t i = 4; i < c.size; ++i) {
            int p = c.bytes[i];
            drawn += p != 0;
            EXPECT_TRUE(p == 0 || (p >= c.lo && p <= c.hi)) << c.name << " byte " << i << ": " << p;
        }
        // More than a fifth of the area must be drawn, so an arrow of 35 pixels needs at least 8.
        EXPECT_GT(drawn, c.width * c.height / 5) << c.name << " is nearly empty";
    }
}

TEST(Fonts, ScrollFontAndScrollImageAreDerivedFromTheTextFont) {
    std::set<std::string> shapes;
    for (int g = 0; g < 60; ++g) {
        const std::uint8_t* text = TEXT_FONT + 63 * g;
        const std::uint8_t* scroll = SCROLL_FONT + 63 * g;
        bool drawn = std::any_of(text, text + 63, [](int b) { return b != 0; });
        EXPECT_EQ(drawn, g < 49) << "glyph " << g;
        // Built from a pointer range, so zero pixels are kept instead of ending the string.
        shapes.insert(std::string(text, text + 63));
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 7; ++j) {
                int t = text[j * 9 + i];
                EXPECT_TRUE(t == 0 || (t >= 251 && t <= 253));
                // Row j, column i of the text glyph becomes row i, column j of the scroll glyph.
                // Colours 251..253 move down to 248..250, while 0 stays 0 because it marks an
                // empty pixel.
                EXPECT_EQ(scroll[i * 7 + j], t == 0 ? 0 : t - 3) << g << " " << i << " " << j;
            }
    }
    // The eleven empty slots, 49 to 59, all give the same string and count once. Two equal
    // pictures would bring the total below 50.
    EXPECT_EQ(shapes.size(), 50u); // 49 different pictures and the empty slot
    for (int r = 0; r < 200; ++r)
        for (int j = 0; j < 7; ++j) {
            // The banner's 179 rows start at row 10 of the image, and the 4 skips the sprite's
            // header. Rows outside 10..188 must be zero.
            int banner = r >= 10 && r < 189 ? BANNER_SPRITE[4 + (r - 10) * 7 + j] : 0;
            EXPECT_EQ(SCROLL_IMAGE[r * 7 + j], banner == 0 ? 0 : banner - 3) << r << " " << j;
        }
}

TEST(Fonts, GlyphMapGivesEachCharacterItsGlyph) {
    auto glyph = [](char c) { return GLYPH_MAP[c - 32]; };
    EXPECT_EQ(glyph('A'), 0);
    EXPECT_EQ(glyph('Z'), 25);
    EXPECT_EQ(glyph('0'), 26);
    EXPECT_EQ(glyph('9'), 35);
    const std::string_view marks = ".,!?()=-*@\"'/";
    // The marks take slots 36 to 48 in this order, right after the digits, so '/' has the last
    // picture.
    for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(glyph(marks[i]), 36 + i) << marks[i];
    // Characters without a picture share slot 49, the first empty one, and so show as a space.
    // Small letters are among them.
    for (char c : std::string_view(" #$%&+:;<>[\\]^`a")) EXPECT_EQ(glyph(c), 49) << c;
    EXPECT_EQ(glyph('_'), 50);
}

TEST(Palettes, StoredFormsReduceToTheirColours) {
    EXPECT_TRUE(std::all_of(START_PALETTE, START_PALETTE + 768, [](int c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(WHITE_PALETTE, WHITE_PALETTE + 768, [](int c) { return c == 63; }));
    // Counts the stored bytes, high bits included. The checks below mask with 63 to get the six
    // bits of a VGA colour component.
    EXPECT_EQ(std::count_if(MENU_PALETTE, MENU_PALETTE + 768, [](int c) { return c > 63; }), 232);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(MENU_PALETTE[765 + c], 64);          // entry 255 black once masked
        EXPECT_EQ(MENU_PALETTE[254 * 3 + c] & 63, 63); // entry 254 white
        EXPECT_EQ(MENU_PALETTE[128 * 3 + c] & 63, 63); // the bars' white
        EXPECT_EQ(MENU_PALETTE[c] & 63, 0);            // the backdrop starts at black
        // The scroll font's colours are the text font's less 3, so these entries must repeat
        // 251..253 for both to look the same.
        for (int e = 248; e <= 250; ++e)
            EXPECT_EQ(MENU_PALETTE[e * 3 + c] & 63, MENU_PALETTE[(e + 3) * 3 + c] & 63) << e;
    }
    const int glow[48] = {0,  0,  0,  0,  1,  2,  1,  3,  6,  1,  5,  9,  2,  8,  12, 3,
                          10, 16, 4,  12, 19, 5,  14, 22, 6,  16, 26, 7,  18, 29, 8,  21,
                          33, 11, 25, 38, 13, 28, 43, 17, 32, 48, 20, 36, 53, 24, 40, 58};
    int top_bits = 0;
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(GLOW_RAMP[i] & 63, glow[i]) << i;
        // Both top bits must be set to count. A component with just one of them would leave the
        // total short of nine.
        top_bits += (GLOW_RAMP[i] & 0xC0) == 0xC0;
    }
    EXPECT_EQ(top_bits, 9);
    const int cycle[6] = {10, 0, 7, 20, 5, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CYCLE_COLOURS[i], cycle[i]);
    EXPECT_EQ(CYCLE_COLOURS[45] | CYCLE_COLOURS[46] | CYCLE_COLOURS[47], 0);
}

TEST(RandomX, StartsWithTheGivenSixteenAndStaysInRange) {
    const int start[16] = {105, 35, 154, 63,  168, 114, 216, 20,
                           180, 70, 100, 215, 181, 75,  157, 83};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(RANDOM_X[i], start[i]);
    EXPECT_TRUE(std::all_of(RANDOM_X, RANDOM_X + 1024, [](int x) { return x >= 15 && x <= 224; }));
    std::set<int> distinct(RANDOM_X, RANDOM_X + 1024);
    // The range 15..224 has 210 columns, so more than 150 different ones must turn up among the
    // 1024 entries.
    EXPECT_GT(distinct.size(), 150u); // spread over the range, not a few repeated columns
}

} // namespace
} // namespace md::res
