/*
 * Fills a TestContent with show data made from simple arithmetic patterns, so an expected pixel,
 * colour or title can be worked out by hand. The constructor builds the buffers once, and
 * content() then describes them to the show by pointing into the object, which must therefore
 * outlive the show using it. Some pieces derive from others: the scroll image comes from the
 * banner, the scroll glyphs from the text glyphs and the stored glow ramp from its masked form.
 */
#include "test_content.h"

#include "support/gfx_content.h"

#include <cstring>

namespace md::test {

// Sixteen colours of three components, each at most 63. The constructor stores a copy with stray
// top bits, and keeping the low six bits of that copy gives this table back.
const gfx::ColourSet GLOW_RAMP_MASKED = {
    0, 0,  0,  0, 1,  2,  1, 3,  6,  1,  5,  9,  2,  8,  12, 3,  10, 16, 4,  12, 19, 5,  14, 22,
    6, 16, 26, 7, 18, 29, 8, 21, 33, 11, 25, 38, 13, 28, 43, 17, 32, 48, 20, 36, 53, 24, 40, 58};
const gfx::ColourSet CYCLE_COLOUR_TABLE = {
    10, 0,  7,  20, 5,  7,  30, 15, 10, 45, 25, 10, 50, 38, 15, 55, 48, 25, 60, 60, 45, 55, 60, 60,
    50, 50, 55, 35, 45, 50, 25, 35, 45, 20, 22, 40, 14, 12, 30, 10, 5,  20, 5,  3,  14, 0,  0,  0};

std::string slogan_line(int s, int line) {
    std::string text = "SLOGAN " + std::to_string(s) + (line == 0 ? " A" : " B") + "!";
    text.resize(31, ' ');
    return text;
}

namespace {

// Pixels where c + r is a multiple of 4 are 0; the others run through lo to hi inclusive. With 17
// to 31, column 1 of row 2 gives 17 + 5 % 15 = 22.
std::vector<std::uint8_t> ranged_sprite(int w, int h, int lo, int hi) {
    return make_sprite(w, h, [=](int c, int r) {
        return static_cast<std::uint8_t>((c + r) % 4 == 0 ? 0 : lo + (c * 3 + r) % (hi - lo + 1));
    });
}

void append_text(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Tune i: one instrument, one note on channel i at row 0, then silence; one pattern.
std::vector<std::uint8_t> one_note_tune(int i) {
    // Every channel starts on track 0, the silent one, and only channel i is pointed at track 1. i
    // must stay below 9, the size of this array.
    std::array<int, 9> tracks{};
    tracks[i] = 1;
    ModuleBuilder b;
    b.orders({0})
        .instrument(1, test_instrument(0, 0x10, 0x05))
        .pattern(tracks)
        .track(0, {run(64)})
        .track_padded(1, {note_event(1 + i, 4, 1)});
    return b.build();
}

} // namespace

// The members are initialised in the order the header declares them, so text_glyphs is ready when
// scroll_glyphs is made from it. Swapping those declarations would read it too early.
TestContent::TestContent()
    : end_picture(make_raw_image(
          [](int i) { return static_cast<std::uint8_t>(i < 3 ? 0 : (i * 37) % 256); },
          [] {
              gfx::Image px;
              // Every 97th pixel is 0 and the rest lie in 1 to 200, so colours above 200 never
              // occur.
              for (std::size_t i = 0; i < px.size(); ++i)
                  px[i] = static_cast<std::uint8_t>(i % 97 == 0 ? 0 : 1 + i % 200);
              return px;
          }())),
      top(ranged_sprite(172, 50, 17, 31)), right(ranged_sprite(89, 134, 33, 95)),
      banner(ranged_sprite(7, 179, 251, 253)), left_arrow(ranged_sprite(5, 7, 252, 253)),
      right_arrow(ranged_sprite(5, 7, 252, 253)), rising{ranged_sprite(22, 21, 138, 152),
                                                         ranged_sprite(18, 17, 138, 152),
                                                         ranged_sprite(15, 13, 138, 152),
                                                         ranged_sprite(11, 10, 138, 152)},
      glyph_map(make_glyph_map()),
      text_glyphs(make_text_glyphs({0, 1, 4, 6, 11, 13, 14, 18, 19, 26, 27, 38})),
      scroll_glyphs(make_scroll_glyphs(text_glyphs)) {
    menu_picture = make_background();
    for (int s = 0; s < static_cast<int>(show::SLOGAN_COUNT); ++s) {
        for (int line = 0; line < 2; ++line) {
            const std::string text = slogan_line(s, line);
            // Each line has a 32-byte slot but only 31 characters are copied; the last byte keeps
            // the zero from the array's initialiser.
            std::memcpy(slogans.data() + s * show::SLOGAN_BYTES + line * 32, text.data(), 31);
        }
    }
    title_table = {res::TUNE_COUNT, 0};
    for (int i = 0; i < res::TUNE_COUNT; ++i) {
        // The offset goes in low byte first: 18605 is 0x48AD, stored as 0xAD, 0x48.
        title_table.push_back(TITLE_OFFSETS[i] & 0xFF);
        title_table.push_back(TITLE_OFFSETS[i] >> 8);
        std::string title = "  TUNE " + std::to_string(i + 1) + " TITLE";
        title.resize(19, ' ');
        append_text(title_table, title);
    }
    // Two leading bytes plus nine entries of 22 (offset 2, title 19, terminator 1) make exactly
    // 200, so a longer title would lose the table's end here.
    title_table.resize(200, 0);
    append_text(scroll_text, "HELLO 1 2 ! LOOK BELOW. THE END ");
    for (int r = 10; r <= 188; ++r)
        for (int j = 0; j < gfx::SCROLL_WIDTH; ++j) {
            // The banner's pixels start at byte 4, and its 179 rows land on rows 10 to 188.
            // Colours 251 to 253 become 248 to 250, while 0 stays 0; rows outside that range keep
            // their zeros.
            const std::uint8_t v = banner[4 + (r - 10) * 7 + j];
            scroll_image[r * gfx::SCROLL_WIDTH + j] = v == 0 ? 0 : static_cast<std::uint8_t>(v - 3);
        }
    sign_off = "\nTHANKS FOR LISTENING TO THE TESTS! \n\r$";
    white_palette.fill(63);
    for (std::size_t i = 0; i < gfx::PALETTE_BYTES; ++i) {
        // 6-bit colours, with the top bits set on every fifth component
        const auto colour = static_cast<std::uint8_t>((i * 11 + 5) % 64);
        // Component 5 is 60 and is stored as 252, while component 1 is stored as plain 16. The
        // fixed entries below must follow this loop, which would overwrite them.
        menu_palette[i] = static_cast<std::uint8_t>(i % 5 == 0 ? colour | 0xC0 : colour);
    }
    menu_palette[0] = menu_palette[1] = menu_palette[2] = 0; // entry 0 black, as the menu's is
    // 64 sets only bit 6, so entry 255 is black once the low six bits alone are kept.
    menu_palette[765] = menu_palette[766] = menu_palette[767] = 64;
    menu_palette[762] = menu_palette[763] = menu_palette[764] = 63; // entry 254 white
    glow_ramp = GLOW_RAMP_MASKED;
    glow_ramp[5] |= 0x40;
    glow_ramp[40] |= 0xC0;
    cycle_colours = CYCLE_COLOUR_TABLE;
    const std::uint16_t first[16] = {105, 35, 154, 63,  168, 114, 216, 20,
                                     180, 70, 100, 215, 181, 75,  157, 83};
    // After the sixteen fixed values the formula stays within 15 to 224; index 16 gives 15 + 848 %
    // 210 = 23.
    for (std::size_t i = 0; i < gfx::RANDOM_X_COUNT; ++i)
        random_x[i] = i < 16 ? first[i] : static_cast<std::uint16_t>(15 + (i * 53) % 210);
    for (int i = 0; i < res::TUNE_COUNT; ++i) modules[i] = one_note_tune(i);
}

show::ShowContent TestContent::content() const {
    show::ShowContent c{
        .menu_picture = menu_picture,
        .end_picture = std::span<const std::uint8_t, gfx::RAW_IMAGE_BYTES>(end_picture.data(),
                                                                           gfx::RAW_IMAGE_BYTES),
        .top_sprite = top,
        .right_sprite = right,
        .banner_sprite = banner,
        .left_arrow_sprite = left_arrow,
        .right_arrow_sprite = right_arrow,
        .rising_sprites = {rising[0], rising[1], rising[2], rising[3]},
        .glyph_map = glyph_map,
        .text_font = text_glyphs,
        .scroll_font = scroll_glyphs,
        .slogans = slogans,
        .title_table = title_table,
        .scroll_text = scroll_text,
        .scroll_image = scroll_image,
        .sign_off = sign_off.c_str(),
        .start_palette = start_palette,
        .white_palette = white_palette,
        .menu_palette = menu_palette,
        .glow_ramp = glow_ramp,
        .cycle_colours = cycle_colours,
        .random_x = random_x,
        .tune_modules = {},
        .tick_rate_pairs = TEST_TICK_RATES,
    };
    for (int i = 0; i < res::TUNE_COUNT; ++i) c.tune_modules[i] = modules[i];
    return c;
}

} // namespace md::test
