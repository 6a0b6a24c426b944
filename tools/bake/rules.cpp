// The resource set's rules; see rules.h.
#include "bake/rules.h"

#include "bake/compose.h"
#include "bake/fonts.h"
#include "bake/glyph_map.h"
#include "bake/texts.h"

#include <map>

namespace bake {
namespace {

// Compares a finished resource set with its fixed formats and reports each breach to diag without
// changing the set. check_resource_set runs the groups in turn: images, texts, derived resources,
// palettes, tables and the slogan area, with byte sizes last and only if diag holds no error.
// Checks that index raw data first test its dimensions and return silently if they are wrong,
// leaving the message to the image or size check. Palette checks mostly compare colours with the
// upper two bits masked off, because the stored form carries extra bits there.
struct SpriteRule {
    const char* name;
    int width, height;
    ColourSet colours;
};

// Built on the first call and then shared. The figures follow from the formats: a sprite takes
// width times height plus 4 bytes, so the 172 by 50 TOP_SPRITE needs 8604. SLOGANS is 24 lines of
// 31 characters, each with a closing zero, which makes 768. Changing a dimension or a text length
// elsewhere means changing its entry here.
const std::map<std::string, std::size_t>& size_table() {
    static const std::map<std::string, std::size_t> sizes = {
        {"MENU_PICTURE", 64000},    {"END_PICTURE", 64800},     {"TOP_SPRITE", 8604},
        {"RIGHT_SPRITE", 11930},    {"BANNER_SPRITE", 1257},    {"LEFT_ARROW_SPRITE", 39},
        {"RIGHT_ARROW_SPRITE", 39}, {"RISING_SPRITES[0]", 466}, {"RISING_SPRITES[1]", 310},
        {"RISING_SPRITES[2]", 199}, {"RISING_SPRITES[3]", 114}, {"TEXT_FONT", 3780},
        {"SCROLL_FONT", 3780},      {"GLYPH_MAP", 66},          {"SLOGANS", 768},
        {"TITLE_TABLE", 200},       {"SCROLL_TEXT", 1898},      {"SCROLL_IMAGE", 1400},
        {"SIGN_OFF", 40},           {"START_PALETTE", 768},     {"WHITE_PALETTE", 768},
        {"MENU_PALETTE", 768},      {"GLOW_RAMP", 48},          {"CYCLE_COLOURS", 48},
        {"RANDOM_X", 2048}};
    return sizes;
}

// Perceived brightness of a 6-bit colour, 0..63 (integer weights 30/59/11).
int brightness(int r, int g, int b) {
    // The weights add up to 100, so (63, 63, 63) gives exactly 63. The division drops the
    // fraction.
    return (30 * r + 59 * g + 11 * b) / 100;
}
// A mask of 63 gives the brightness of the 6-bit colour even where the stored component has higher
// bits set: a stored 64 counts as 0. The default mask takes the byte as it is.
int brightness_at(const std::vector<std::uint8_t>& palette, int entry, int mask = 0xFF) {
    return brightness(palette[entry * 3] & mask, palette[entry * 3 + 1] & mask,
                      palette[entry * 3 + 2] & mask);
}

void check_sizes(const ResourceSet& set, Diagnostics& diag) {
    for (const ResourceBytes& r : resource_bytes(set)) {
        // An unknown name yields 0, so a new resource fails here until it has an entry in
        // size_table.
        std::size_t want = required_size(r.name);
        if (r.bytes.size() != want)
            diag.error(generator_ref(), r.name + " is " + std::to_string(r.bytes.size()) +
                                            " bytes, must be " + std::to_string(want));
    }
}

void check_images(const ResourceSet& set, Diagnostics& diag) {
    check_image(set.menu_picture, "MENU_PICTURE", 320, 200, {{{0, 15}}, false}, diag);
    check_image(set.end_pixels, "END_PICTURE's pixels", 320, 200, {{{0, 254}}, false}, diag);
    const ColourSet rising{{{138, 152}}};
    const SpriteRule sprites[] = {
        {"TOP_SPRITE", 172, 50, {{{17, 31}}}},        {"RIGHT_SPRITE", 89, 134, {{{33, 95}}}},
        {"BANNER_SPRITE", 7, 179, {{{251, 253}}}},    {"LEFT_ARROW_SPRITE", 5, 7, {{{252, 253}}}},
        {"RIGHT_ARROW_SPRITE", 5, 7, {{{252, 253}}}}, {"RISING_SPRITES[0]", 22, 21, rising},
        {"RISING_SPRITES[1]", 18, 17, rising},        {"RISING_SPRITES[2]", 15, 13, rising},
        {"RISING_SPRITES[3]", 11, 10, rising},
    };
    // Must stay in the order of the sprites table above, since one index walks both. The loop
    // takes its count from sprites, so an entry added there without its image here would read past
    // this array.
    const Image* images[] = {
        &set.top_sprite,        &set.right_sprite,      &set.banner_sprite,
        &set.left_arrow,        &set.right_arrow,       &set.rising_sprites[0],
        &set.rising_sprites[1], &set.rising_sprites[2], &set.rising_sprites[3]};
    for (std::size_t i = 0; i < std::size(sprites); ++i) {
        const SpriteRule& rule = sprites[i];
        if (!check_image(*images[i], rule.name, rule.width, rule.height, rule.colours, diag))
            continue;
        // Reached only by sprites that passed check_image. Empty means that all pixels are 0; a
        // single other value is enough to clear the flag.
        bool empty = true;
        for (std::uint8_t p : images[i]->pixels) empty = empty && p == 0;
        if (empty) diag.error(images[i]->origin, std::string(rule.name) + " is empty");
    }
    if (set.end_palette[0] != Rgb8{0, 0, 0})
        diag.error(set.end_pixels.origin, "END_PICTURE's palette entry 0 must be black");
}

// Titles, slogans, the sign-off and the scroll text as they will be stored. A text whose file the
// reader has already faulted is left alone: its line-by-line messages say more.
void check_texts(const ResourceSet& set, Diagnostics& diag) {
    auto check_set = [&](const std::string& text, bool (*allowed)(char), const SourceRef& at,
                         const std::string& what) {
        for (char c : text)
            if (!allowed(c)) {
                // The text has been centred or joined by now, so a column in the asset can't be
                // given. One message per text is enough, hence the return after the first bad
                // character.
                diag.error(at, what + " holds '" + std::string(1, c) +
                                   "', which has no glyph of its own");
                return;
            }
    };
    // The lookup goes by path, so the refs filled in by build_resource_set must carry the same
    // path under which the readers report.
    auto unread = [&](const SourceRef& at) { return !diag.has_error_in(at.file); };
    if (unread(set.titles_ref)) {
        if (set.titles.size() != TITLE_COUNT)
            diag.error(set.titles_ref, "TITLE_TABLE needs exactly 9 titles");
        for (const std::string& t : set.titles) {
            if (t.size() != TITLE_LENGTH)
                diag.error(set.titles_ref, "title '" + t + "' is not 19 characters");
            check_set(t, allowed_in_text, set.titles_ref, "a title");
        }
    }
    if (unread(set.slogans_ref)) {
        if (set.slogan_lines.size() != 2 * SLOGAN_COUNT)
            diag.error(set.slogans_ref, "SLOGANS needs exactly 12 slogans of 2 lines");
        for (const std::string& l : set.slogan_lines) {
            if (l.size() != SLOGAN_LINE_LENGTH)
                diag.error(set.slogans_ref, "slogan line '" + l + "' is not 31 characters");
            check_set(l, allowed_in_text, set.slogans_ref, "a slogan");
        }
    }
    if (unread(set.scroll_text_ref)) {
        if (set.scroll_text.size() != SCROLL_TEXT_LENGTH)
            diag.error(set.scroll_text_ref, "SCROLL_TEXT must be exactly 1897 characters");
        check_set(set.scroll_text, allowed_in_scroll_text, set.scroll_text_ref, "the scroll text");
    }
    if (unread(set.sign_off_ref)) {
        // Only the upper limit matters, because sign_off_bytes pads a shorter line with spaces.
        if (set.sign_off_text.size() > SIGN_OFF_LENGTH)
            diag.error(set.sign_off_ref, "SIGN_OFF's line is longer than 35 characters");
        check_set(set.sign_off_text, allowed_in_text, set.sign_off_ref, "the sign-off");
    }
    if (unread(set.banner_ref))
        check_set(set.banner_text, allowed_in_text, set.banner_ref, "the banner");
}

// SCROLL_FONT, BANNER_SPRITE and SCROLL_IMAGE must be exactly what TEXT_FONT makes of them.
void check_derived(const ResourceSet& set, Diagnostics& diag) {
    const auto& text = set.text_font;
    const auto& scroll = set.scroll_font;
    // The loops below index up to glyph 59, byte 62, which is offset 3779, so both fonts must have
    // their full length. No message is given here; check_sizes reports the length if nothing else
    // failed.
    if (text.size() != GLYPH_SLOTS * GLYPH_BYTES || scroll.size() != text.size()) return;
    for (int g = DRAWN_GLYPHS; g < GLYPH_SLOTS; ++g)
        for (int i = 0; i < GLYPH_BYTES; ++i)
            if (text[g * GLYPH_BYTES + i] != 0) {
                // The break leaves only the byte loop, so each faulty glyph is named once and the
                // next one is still looked at.
                diag.error(set.font_ref, "TEXT_FONT glyph " + std::to_string(g) +
                                             " must be empty (glyphs 49..59 have no picture)");
                break;
            }
    for (int g = 0; g < GLYPH_SLOTS; ++g)
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 7; ++j) {
                // A text glyph is 7 rows of 9 bytes, a scroll glyph 9 rows of 7, so row and column
                // swap places. For glyph 1 with i = 2 and j = 3, text byte 63 + 27 + 2 = 92 is
                // compared with scroll byte 63 + 14 + 3 = 80.
                std::uint8_t t = text[g * GLYPH_BYTES + j * 9 + i];
                std::uint8_t s = scroll[g * GLYPH_BYTES + i * 7 + j];
                if (s != scroll_colour(t)) {
                    diag.error(set.font_ref, "SCROLL_FONT glyph " + std::to_string(g) +
                                                 " is not TEXT_FONT's glyph transposed and "
                                                 "recoloured (row " +
                                                 std::to_string(i) + ", byte " + std::to_string(j) +
                                                 ")");
                    // Ends the whole check, so the banner and the scroll image are not compared
                    // once the fonts disagree.
                    return;
                }
            }
    // Rebuilds the banner with the function and inputs that build_resource_set used. Only pixels
    // are compared here; width and height are check_images's business.
    Image banner = banner_from(set.banner_text, set.text_font, set.banner_ref);
    if (banner.pixels != set.banner_sprite.pixels)
        diag.error(set.banner_ref, "BANNER_SPRITE is not the banner line set sideways in "
                                   "TEXT_FONT's lettering");
    const auto& image = set.scroll_image;
    // The lookup below reads banner rows 0 to 178 and columns 0 to 6, and the image up to byte
    // 1399.
    if (image.size() != 1400 || set.banner_sprite.width != 7 || set.banner_sprite.height != 179)
        return;
    for (int r = 0; r < 200; ++r)
        for (int j = 0; j < 7; ++j) {
            // The banner covers 179 of the 200 rows. The other 21, before and after it, must be 0.
            bool in_banner = r >= SCROLL_IMAGE_FIRST_ROW && r < SCROLL_IMAGE_FIRST_ROW + 179;
            std::uint8_t want =
                in_banner ? scroll_colour(set.banner_sprite.at(j, r - SCROLL_IMAGE_FIRST_ROW)) : 0;
            if (image[r * 7 + j] != want) {
                diag.error(set.banner_ref, "SCROLL_IMAGE row " + std::to_string(r) +
                                               " is not BANNER_SPRITE's in colours 248..250");
                return;
            }
        }
}

void check_palettes(const ResourceSet& set, Diagnostics& diag) {
    const auto& menu = set.menu_palette;
    const SourceRef at{set.menu_palette_text.path, 1};
    // Guards the fixed indices below, up to 767 and 47. Returning here also skips the cycle, start
    // and white palette checks.
    if (menu.size() != 768 || set.glow_ramp.size() != 48) return;
    int stray = 0;
    // The comparison adds 1 for each component with a bit above the lower six. Such components
    // belong to the stored form and their number is fixed, so cleaning them up would be a fault.
    // Entry 255 supplies three of the 232.
    for (std::uint8_t c : menu) stray += c > 63;
    if (stray != MENU_PALETTE_STRAY_COMPONENTS)
        diag.error(at, "MENU_PALETTE must store exactly 232 components above 63, not " +
                           std::to_string(stray));
    // Compared unmasked on purpose: masked with 63, a 64 becomes 0 and could not be told from
    // plain black.
    if (menu[765] != 64 || menu[766] != 64 || menu[767] != 64)
        diag.error(at, "MENU_PALETTE entry 255 must be stored as (64, 64, 64)");
    auto masked = [&](int entry, int c) { return menu[entry * 3 + c] & 63; };
    if (masked(0, 0) || masked(0, 1) || masked(0, 2))
        diag.error(at, "MENU_PALETTE entry 0 must be black: the backdrop ramp starts at black");
    // Equal neighbours pass, as only a drop in brightness is a fault. The level bar ramp further
    // down is stricter and must darken at each step.
    for (int e = 1; e < 16; ++e)
        if (brightness_at(menu, e, 63) < brightness_at(menu, e - 1, 63))
            diag.error(at, "MENU_PALETTE entries 0..15 must be a ramp from dark to light; entry " +
                               std::to_string(e) + " is darker than " + std::to_string(e - 1));
    // With the ramp rising, a limit on its last entry limits all sixteen.
    if (brightness_at(menu, 15, 63) > 40)
        diag.error(at, "MENU_PALETTE entry 15 is too bright for the backdrop's dark ramp");
    if (masked(128, 0) != 63 || masked(128, 1) != 63 || masked(128, 2) != 63)
        diag.error(at, "MENU_PALETTE entry 128 (the level bars) must be white");
    for (int e = 129; e <= 137; ++e)
        if (brightness_at(menu, e, 63) >= brightness_at(menu, e - 1, 63))
            diag.error(at, "MENU_PALETTE entries 128..137 must darken from white; entry " +
                               std::to_string(e) + " does not");
    // Pairs 248 with 251, 249 with 252 and 250 with 253. The banner sprite is drawn in 251..253
    // and the scroll image in 248..250, so this makes both letterings look alike under the menu
    // palette.
    for (int e = 248; e <= 250; ++e)
        for (int c = 0; c < 3; ++c)
            if (masked(e, c) != masked(e + 3, c))
                diag.error(at, "MENU_PALETTE entry " + std::to_string(e) +
                                   " must hold the colour of entry " + std::to_string(e + 3));
    if (masked(254, 0) != 63 || masked(254, 1) != 63 || masked(254, 2) != 63)
        diag.error(at, "MENU_PALETTE entry 254 must be white");

    int glow_stray = 0;
    for (int i = 0; i < 48; ++i) {
        std::uint8_t c = set.glow_ramp[i];
        // Both top bits or neither may be set. 0xC5 counts as stray and reduces to 5, while 0x45
        // has just one of them and is reported.
        if ((c & 0xC0) == 0xC0)
            ++glow_stray;
        else if (c > 63)
            diag.error(generator_ref(), "GLOW_RAMP has a stray bit of one kind only");
        if ((c & 63) != GLOW_RAMP_VALUES[i])
            diag.error(generator_ref(), "GLOW_RAMP component " + std::to_string(i) +
                                            " does not reduce to its given value");
    }
    if (glow_stray != GLOW_RAMP_STRAY_COMPONENTS)
        diag.error(generator_ref(), "GLOW_RAMP must store nine components with the top bits set");
    if (set.cycle_colours !=
        std::vector<std::uint8_t>(CYCLE_COLOUR_VALUES.begin(), CYCLE_COLOUR_VALUES.end()))
        diag.error(generator_ref(), "CYCLE_COLOURS must hold the given colours");
    // Comparing whole vectors tests the length along with the values, here and in the checks on
    // either side.
    if (set.start_palette != std::vector<std::uint8_t>(768, 0))
        diag.error(generator_ref(), "START_PALETTE must be all black");
    if (set.white_palette != std::vector<std::uint8_t>(768, 63))
        diag.error(generator_ref(), "WHITE_PALETTE must be all (63, 63, 63)");
}

void check_tables(const ResourceSet& set, Diagnostics& diag) {
    auto map = glyph_map();
    if (set.glyph_map != std::vector<std::uint8_t>(map.begin(), map.end()))
        diag.error(generator_ref(), "GLYPH_MAP differs from the character map");
    for (std::size_t i = 0; i < set.random_x.size(); ++i) {
        int x = set.random_x[i];
        // Only the leading entries, as many as RANDOM_X_START holds, have given values. The later
        // ones are free within the range tested below. The number of entries is left to
        // check_sizes.
        if (i < RANDOM_X_START.size() && x != RANDOM_X_START[i])
            diag.error(generator_ref(), "RANDOM_X entry " + std::to_string(i) +
                                            " must be the given " +
                                            std::to_string(RANDOM_X_START[i]));
        if (x < RANDOM_X_MIN || x > RANDOM_X_MAX)
            diag.error(generator_ref(), "RANDOM_X entry " + std::to_string(i) + " is " +
                                            std::to_string(x) + ", outside 15..224");
    }
}

// The slogan rows of the end picture must let the text read: the font's body and outline colours
// must stand apart from every pixel under the lettering.
void check_slogan_area(const ResourceSet& set, Diagnostics& diag) {
    // The pixel lookups below need the full 320 by 200 picture; check_images reports other
    // dimensions.
    if (set.end_pixels.width != 320 || set.end_pixels.height != 200) return;
    auto lum = [&](int entry) {
        const Rgb8& c = set.end_palette[entry];
        // The end palette has 8 bits per component. Dropping two brings 255 to 63, the scale
        // brightness works on.
        return brightness(c[0] >> 2, c[1] >> 2, c[2] >> 2);
    };
    // With a body brightness of 63, a pixel of 39 behind the text still passes and one of 40
    // fails.
    constexpr int min_contrast = 24; // of 63
    int body = lum(TEXT_BODY), outline = lum(TEXT_OUTLINE);
    // The difference keeps its sign, so an outline brighter than the body fails too.
    if (body - outline < min_contrast)
        diag.error(set.end_pixels.origin,
                   "END_PICTURE's text colours 252 (body) and 253 (outline) are too alike");
    // Two text lines start 10 rows apart and are 7 rows tall, so the 3 rows between them are not
    // tested. Across, 31 characters of 9 pixels cover 279 columns.
    for (int y : {SLOGAN_FIRST_ROW, SLOGAN_FIRST_ROW + 10})
        for (int row = y; row < y + 7; ++row)
            for (int x = SLOGAN_COLUMN; x < SLOGAN_COLUMN + 31 * 9; ++x)
                if (body - lum(set.end_pixels.at(x, row)) < min_contrast) {
                    diag.error(set.end_pixels.origin,
                               "END_PICTURE pixel (" + std::to_string(x) + ", " +
                                   std::to_string(row) +
                                   ") is too bright behind the slogan's lettering");
                    // Leaves the function at the first bright pixel, as one message is enough to
                    // find the spot.
                    return;
                }
}

} // namespace

std::size_t required_size(const std::string& name) {
    auto it = size_table().find(name);
    return it == size_table().end() ? 0 : it->second;
}

// The groups run even when an earlier one has failed, so one bake lists as many faults as
// possible. diag.ok() looks at everything in diag, so an error from reading the assets also holds
// back the size check if the same diag is used.
void check_resource_set(const ResourceSet& set, Diagnostics& diag) {
    check_images(set, diag);
    check_texts(set, diag);
    check_derived(set, diag);
    check_palettes(set, diag);
    check_tables(set, diag);
    check_slogan_area(set, diag);
    // The byte sizes follow from the rules above; checked last, as a guard on the packing, so that
    // a fault already reported is not reported again as a size.
    if (diag.ok()) check_sizes(set, diag);
}

} // namespace bake
