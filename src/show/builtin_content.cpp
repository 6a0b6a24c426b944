// The built-in content: the nine tunes of the resource set with their tick rate pairs, and, until
// the visual resources are linked in, interim visuals: blank pictures, blank sprites of the right
// sizes, a blank font, a black menu palette and the sign-off line.
#include "show/builtin_content.h"

#include "res/tunes.h"

#include <array>
#include <vector>

namespace md {

namespace {

std::vector<std::uint8_t> blank_sprite(int w, int h) {
    std::vector<std::uint8_t> bytes(SPRITE_HEADER_BYTES + static_cast<std::size_t>(w * h), 0);
    bytes[0] = static_cast<std::uint8_t>(w);
    bytes[2] = static_cast<std::uint8_t>(h);
    return bytes;
}

struct InterimContent {
    Image pictures{};
    std::array<std::uint8_t, RAW_IMAGE_BYTES> end_picture{};
    std::vector<std::uint8_t> top = blank_sprite(172, 50), right = blank_sprite(89, 134),
                              banner = blank_sprite(7, 179), arrow = blank_sprite(5, 7);
    std::array<std::vector<std::uint8_t>, RISING_LAYERS> rising = {
        blank_sprite(22, 21), blank_sprite(18, 17), blank_sprite(15, 13), blank_sprite(11, 10)};
    std::array<std::uint8_t, GLYPH_MAP_BYTES> glyph_map{};
    std::array<std::uint8_t, GLYPH_SET_BYTES> glyphs{};
    std::array<std::uint8_t, SLOGAN_COUNT * SLOGAN_BYTES> slogans{};
    std::vector<std::uint8_t> title_table;
    std::array<std::uint8_t, 2> scroll_text = {' ', 0};
    std::array<std::uint8_t, SCROLL_COLUMN_BYTES> scroll_image{};
    Palette black{}, white{};
    ColourSet colours{};
    std::array<std::uint16_t, RANDOM_X_COUNT> random_x{};

    InterimContent() {
        white.fill(63);
        glyph_map.fill(BLANK_GLYPH);
        random_x.fill(15);
        title_table = {TUNE_COUNT, 0};
        for (int i = 0; i < TUNE_COUNT; ++i) {
            const std::uint16_t offset = image_offset(45, 58 + 15 * i);
            title_table.insert(title_table.end(), {static_cast<std::uint8_t>(offset & 0xFF),
                                                   static_cast<std::uint8_t>(offset >> 8), 0});
        }
    }
};

} // namespace

const ShowContent& builtin_show_content() {
    static const InterimContent c;
    static const ShowContent content = [] {
        ShowContent built{
            .menu_picture = c.pictures,
            .end_picture = c.end_picture,
            .top_sprite = c.top,
            .right_sprite = c.right,
            .banner_sprite = c.banner,
            .left_arrow_sprite = c.arrow,
            .right_arrow_sprite = c.arrow,
            .rising_sprites = {c.rising[0], c.rising[1], c.rising[2], c.rising[3]},
            .glyph_map = c.glyph_map,
            .text_font = c.glyphs,
            .scroll_font = c.glyphs,
            .slogans = c.slogans,
            .title_table = c.title_table,
            .scroll_text = c.scroll_text,
            .scroll_image = c.scroll_image,
            .sign_off = "\nmusicdisk signing off.\n\r$",
            .start_palette = c.black,
            .white_palette = c.white,
            .menu_palette = c.black,
            .glow_ramp = c.colours,
            .cycle_colours = c.colours,
            .random_x = c.random_x,
            .tune_modules = {},
            .tick_rate_pairs = {},
        };
        for (int i = 0; i < TUNE_COUNT; ++i) {
            built.tune_modules[i] = res::TUNE_MODULES[i];
            built.tick_rate_pairs[i] = {res::TICK_RATE_PAIRS[i][0], res::TICK_RATE_PAIRS[i][1]};
        }
        return built;
    }();
    return content;
}

} // namespace md
