// The baker's rules on the whole resource set: the real assets pass, and each kind of broken
// rule (size, colour range, character set, derived resources, palettes, tables, the slogan's
// ground) is refused with a message naming the resource and where it came from.
#include "bake/compose.h"
#include "bake/fonts.h"
#include "bake/resource_set.h"
#include "bake/rules.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bake {
namespace {

// Loads the real assets once for the whole suite. Each test then breaks one thing in a copy and
// looks for the message that the rules give for it.
class ResourceRules : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* root = std::getenv("MUSICDISK_SOURCE_DIR");
        // The fatal assertion leaves the function here. Going on with a null root would build a
        // std::string from a null pointer, which is undefined.
        ASSERT_NE(root, nullptr) << "MUSICDISK_SOURCE_DIR must name the source tree";
        Diagnostics diag;
        real = new ResourceSet(build_resource_set(std::string(root) + "/assets", diag));
        // The loader's messages outlive the local diag so that the first test can report them.
        load_errors = diag.errors;
    }
    static void TearDownTestSuite() { delete real; }

    // The real set with one change applied; returns the rules' verdict.
    template <class Change> static Diagnostics broken(Change change) {
        // The change is made on a copy, so the shared set stays as loaded and the tests can run in
        // any order.
        ResourceSet set = *real;
        change(set);
        Diagnostics diag;
        check_resource_set(set, diag);
        return diag;
    }
    // For failure messages only. It keeps them from indexing an empty error list when a broken set
    // was wrongly accepted.
    static std::string first(const Diagnostics& d) { return d.ok() ? "nothing" : d.errors[0]; }

    // Static because GoogleTest makes a new fixture object for each test, while the assets are
    // loaded only once.
    static ResourceSet* real;
    static std::vector<std::string> load_errors;
};
ResourceSet* ResourceRules::real = nullptr;
std::vector<std::string> ResourceRules::load_errors;

TEST_F(ResourceRules, TheRealAssetsKeepEveryRule) {
    EXPECT_TRUE(load_errors.empty()) << load_errors[0];
    Diagnostics diag;
    check_resource_set(*real, diag);
    EXPECT_TRUE(diag.ok()) << first(diag);
    // The rules judge the parts of the set, and this judges their packed form: each resource must
    // come out at the size required for its name.
    for (const ResourceBytes& r : resource_bytes(*real))
        EXPECT_EQ(r.bytes.size(), required_size(r.name)) << r.name;
}

TEST_F(ResourceRules, RefuseWrongDimensions) {
    // The blank image carries an origin, and the message must begin with that file and line so
    // that the fault can be found in the source art.
    auto d = broken([](ResourceSet& s) { s.left_arrow = Image::blank(5, 6, {"arrows.txt", 8}); });
    EXPECT_TRUE(d.mentions("arrows.txt:8: LEFT_ARROW_SPRITE is 5x6, must be 5x7")) << first(d);
    // A well-drawn sprite in the wrong slot: number 1 is 18x17, but slot 2 must hold 15x13. Each
    // of the rising sprites has its own size.
    d = broken([](ResourceSet& s) { s.rising_sprites[2] = s.rising_sprites[1]; });
    EXPECT_TRUE(d.mentions("RISING_SPRITES[2] is 18x17, must be 15x13")) << first(d);
    // Only the stated height changes and the pixels stay. The check must go by the image's fields.
    d = broken([](ResourceSet& s) { s.menu_picture.height = 199; });
    EXPECT_TRUE(d.mentions("MENU_PICTURE is 320x199, must be 320x200")) << first(d);
}

TEST_F(ResourceRules, RefuseColoursOutsideEachRange) {
    struct Case {
        // A plain function pointer is enough, since lambdas without captures convert to it. A case
        // therefore cannot use local variables.
        void (*change)(ResourceSet&);
        const char* message;
    };
    // Each pixel value lies one step outside its range, which pins the limits exactly: 16 is just
    // above the menu picture's 15 and also just below the top sprite's 17.
    const Case cases[] = {
        {[](ResourceSet& s) { s.menu_picture.at(7, 3) = 16; },
         "MENU_PICTURE pixel (7, 3) has colour 16, outside 0..15"},
        {[](ResourceSet& s) { s.end_pixels.at(0, 199) = 255; },
         "END_PICTURE's pixels pixel (0, 199) has colour 255, outside 0..254"},
        {[](ResourceSet& s) { s.top_sprite.at(10, 10) = 16; },
         "TOP_SPRITE pixel (10, 10) has colour 16, outside 17..31"},
        {[](ResourceSet& s) { s.right_sprite.at(0, 0) = 96; },
         "RIGHT_SPRITE pixel (0, 0) has colour 96, outside 33..95"},
        {[](ResourceSet& s) { s.left_arrow.at(0, 0) = 251; },
         "LEFT_ARROW_SPRITE pixel (0, 0) has colour 251, outside 252..253"},
        {[](ResourceSet& s) { s.rising_sprites[3].at(5, 5) = 137; },
         "RISING_SPRITES[3] pixel (5, 5) has colour 137, outside 138..152"},
        {[](ResourceSet& s) {
             // One component is enough to spoil black, so the rule has to look at all three.
             s.end_palette[0] = {0, 0, 4};
         },
         "END_PICTURE's palette entry 0 must be black"},
    };
    for (const Case& c : cases) {
        Diagnostics d = broken(c.change);
        EXPECT_TRUE(d.mentions(c.message)) << c.message << "\n got: " << first(d);
    }
}

TEST_F(ResourceRules, ColourFaultsInAsciiArtPointAtTheRow) {
    ASSERT_FALSE(real->right_arrow.row_lines.empty());
    auto d = broken([](ResourceSet& s) { s.right_arrow.at(2, 3) = 138; });
    // The expected place is built from the loaded image, with y = 3 picking the fourth row's line.
    // The art can move within its file without upsetting this test.
    std::string where =
        real->right_arrow.origin.file + ":" + std::to_string(real->right_arrow.row_lines[3]) + ":";
    EXPECT_TRUE(d.mentions(where + " RIGHT_ARROW_SPRITE pixel (2, 3)")) << first(d);
}

TEST_F(ResourceRules, RefuseCharactersWithoutAGlyph) {
    // These edits go straight into the set, past the text readers, so it is the rules on the
    // finished set that must catch them.
    auto d = broken([](ResourceSet& s) { s.titles[4][0] = '#'; });
    EXPECT_TRUE(d.mentions("a title holds '#'")) << first(d);
    d = broken([](ResourceSet& s) { s.slogan_lines[3][2] = 'x'; });
    EXPECT_TRUE(d.mentions("a slogan holds 'x'")) << first(d);
    // The question mark has a glyph but is not one of the scroll text's characters.
    d = broken([](ResourceSet& s) { s.scroll_text[100] = '?'; });
    EXPECT_TRUE(d.mentions("the scroll text holds '?'")) << first(d);
    // The packed sign-off closes with '$', the end mark of DOS string output, so one inside the
    // text would cut the line short.
    d = broken([](ResourceSet& s) { s.sign_off_text += "$"; });
    EXPECT_TRUE(d.mentions("the sign-off holds '$'")) << first(d);
}

TEST_F(ResourceRules, RefuseTextsOfTheWrongLength) {
    auto d = broken([](ResourceSet& s) { s.scroll_text.pop_back(); });
    EXPECT_TRUE(d.mentions("SCROLL_TEXT must be exactly 1897 characters")) << first(d);
    d = broken([](ResourceSet& s) { s.titles.pop_back(); });
    EXPECT_TRUE(d.mentions("TITLE_TABLE needs exactly 9 titles")) << first(d);
    // A trailing space cannot be seen, but it makes 32 characters where the layout has room for 31
    // and a NUL.
    d = broken([](ResourceSet& s) { s.slogan_lines[0] += " "; });
    EXPECT_TRUE(d.mentions("is not 31 characters")) << first(d);
}

TEST_F(ResourceRules, RefuseDerivedResourcesThatDoNotFollowTheTextFont) {
    // Scroll glyphs are 9 rows of 7 bytes, 63 in all, so this is glyph 5, row 2, column 3.
    // Flipping the lowest bit makes the smallest possible difference from the text glyph.
    auto d = broken([](ResourceSet& s) { s.scroll_font[63 * 5 + 7 * 2 + 3] ^= 1; });
    EXPECT_TRUE(d.mentions("SCROLL_FONT glyph 5 is not TEXT_FONT's glyph transposed")) << first(d);
    // Redrawing a text glyph without deriving the scroll glyph again is caught the same way.
    d = broken([](ResourceSet& s) { s.text_font[63 * 7 + 9 * 3 + 8] = 252; });
    EXPECT_TRUE(d.mentions("SCROLL_FONT glyph 7")) << first(d);
    // The pictures fill only the first 49 of the font's 60 slots. A pixel in any later slot is
    // refused, even in a valid colour.
    d = broken([](ResourceSet& s) { s.text_font[63 * 52 + 10] = 252; });
    EXPECT_TRUE(d.mentions("TEXT_FONT glyph 52 must be empty")) << first(d);
    d = broken([](ResourceSet& s) {
        for (std::uint8_t& p : s.banner_sprite.pixels)
            if (p != 0) {
                // Zero is an allowed sprite pixel, so the colour ranges have no objection. Only
                // setting the banner line again and comparing can show the loss.
                p = 0; // one letter pixel lost
                break;
            }
    });
    EXPECT_TRUE(d.mentions("BANNER_SPRITE is not the banner line set sideways")) << first(d);
    // The banner fills rows 10 to 188 of the scroll image. Row 5 lies above it and must be blank.
    d = broken([](ResourceSet& s) { s.scroll_image[5 * 7 + 2] = 249; });
    EXPECT_TRUE(d.mentions("SCROLL_IMAGE row 5 is not BANNER_SPRITE's")) << first(d);
}

TEST_F(ResourceRules, RefuseBrokenPalettes) {
    struct Case {
        void (*change)(ResourceSet&);
        const char* message;
    };
    // Component c of entry n is at n * 3 + c, so 767 is the last component of entry 255. Stored
    // components may have bits set above the six that make the colour, and the rules cover both
    // the colours and those extra bits.
    const Case cases[] = {
        {[](ResourceSet& s) { s.menu_palette[767] = 0; },
         "entry 255 must be stored as (64, 64, 64)"},
        {[](ResourceSet& s) {
             // Finds the first component with high bits outside entry 255, which starts at 765 and
             // has a rule of its own.
             for (std::uint8_t& c : s.menu_palette)
                 if (c > 63 && &c < &s.menu_palette[765]) {
                     // The colour itself stays the same, since the low six bits are kept. Only the
                     // count drops, from 232 to 231.
                     c &= 63;
                     break;
                 }
         },
         "must store exactly 232 components above 63, not 231"},
        {[](ResourceSet& s) { s.menu_palette[2] = 5; }, "entry 0 must be black"},
        {[](ResourceSet& s) {
             // The backdrop's entries may not get darker as they go up, so a black entry 9 after a
             // brighter 8 breaks the order.
             s.menu_palette[9 * 3 + 1] = 0;
             s.menu_palette[9 * 3] = 0;
             s.menu_palette[9 * 3 + 2] = 0;
         },
         "entry 9 is darker than 8"},
        {[](ResourceSet& s) {
             // Puts full white back in the middle of the run, so entry 131 is brighter than the
             // one before it.
             s.menu_palette[131 * 3] = s.menu_palette[131 * 3 + 1] = s.menu_palette[131 * 3 + 2] =
                 63;
         },
         "entries 128..137 must darken from white; entry 131"},
        {[](ResourceSet& s) { s.menu_palette[249 * 3] ^= 1; },
         "entry 249 must hold the colour of entry 252"},
        {[](ResourceSet& s) { s.glow_ramp[9 * 3 + 2] &= 63; },
         "nine components with the top bits set"},
        {[](ResourceSet& s) { s.glow_ramp[4] = 2; }, "GLOW_RAMP component 4 does not reduce"},
        {[](ResourceSet& s) { s.cycle_colours[47] = 1; },
         "CYCLE_COLOURS must hold the given colours"},
        {[](ResourceSet& s) { s.white_palette[100] = 62; },
         "WHITE_PALETTE must be all (63, 63, 63)"},
    };
    for (const Case& c : cases) {
        Diagnostics d = broken(c.change);
        // One change may break several rules, so the expected message has only to be among those
        // reported.
        EXPECT_TRUE(d.mentions(c.message)) << c.message << "\n got: " << first(d);
    }
}

TEST_F(ResourceRules, RefuseBrokenTables) {
    // 64 lies within 15..224, so only the rule on the given opening values can refuse it.
    auto d = broken([](ResourceSet& s) { s.random_x[3] = 64; });
    EXPECT_TRUE(d.mentions("RANDOM_X entry 3 must be the given 63")) << first(d);
    // Entry 700 is past the sixteen given values, so the range alone decides. 225 is one above it.
    d = broken([](ResourceSet& s) { s.random_x[700] = 225; });
    EXPECT_TRUE(d.mentions("RANDOM_X entry 700 is 225, outside 15..224")) << first(d);
    // The map starts at the space character, code 32. 'A' belongs to glyph 0, so 1 would show the
    // next letter.
    d = broken([](ResourceSet& s) { s.glyph_map['A' - 32] = 1; });
    EXPECT_TRUE(d.mentions("GLYPH_MAP differs")) << first(d);
}

TEST_F(ResourceRules, RefuseABrightGroundUnderTheSlogan) {
    // 254 is a legal colour for this picture, so it is the pixel's place behind the lettering that
    // makes it wrong.
    auto d = broken([](ResourceSet& s) { s.end_pixels.at(150, 147) = 254; });
    EXPECT_TRUE(d.mentions("END_PICTURE pixel (150, 147) is too bright behind the slogan"))
        << first(d);
    // Just outside the lettering's rows the picture may do as it likes.
    d = broken([](ResourceSet& s) { s.end_pixels.at(150, 143) = 254; });
    EXPECT_TRUE(d.ok()) << first(d);
}

TEST_F(ResourceRules, EachFaultIsReportedOnce) {
    // A size that follows from a text's length is not reported again as a size.
    auto d = broken([](ResourceSet& s) { s.scroll_text += "X"; });
    // 'X' is one of the scroll text's characters, so the length, now 1898, is the only fault and
    // must give exactly one message.
    EXPECT_EQ(d.errors.size(), 1u) << first(d);
    // A title the reader has refused at its line is not refused again by the table's rules.
    ResourceSet set = *real;
    // Exactly 19 characters, so the length is right and the colon, which has no glyph, is the only
    // thing wrong.
    set.titles[5] = "PIXEL STORM: REDUX!";
    Diagnostics diag;
    diag.error({set.titles_ref.file, 6}, "the reader's message");
    check_resource_set(set, diag);
    EXPECT_EQ(diag.errors.size(), 1u) << diag.errors.back();
}

} // namespace
} // namespace bake
