// Show content of the resource formats and sizes, made in code for the show's tests: a structured
// background, sprites of the real dimensions and colour ranges, a font with a few glyphs, twelve
// slogans, nine titles at the tune table's offsets, palettes with stray top bits, and nine small
// tunes that each strike one note (tune i on channel i).
#pragma once

#include "gfx/image.h"
#include "show/show_content.h"
#include "support/module_builder.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace md::test {

// Titles and their screen offsets as the tune table gives them.
inline constexpr std::array<std::uint16_t, res::TUNE_COUNT> TITLE_OFFSETS = {
    18605, 23401, 28205, 33005, 37801, 42600, 47405, 52201, 57001};
inline constexpr std::array<music::TickRatePair, res::TUNE_COUNT> TEST_TICK_RATES = {
    {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 1}, {2, 2}, {1, 2}, {2, 2}, {2, 2}}};
// GLOW_RAMP after masking, and CYCLE_COLOURS.
extern const gfx::ColourSet GLOW_RAMP_MASKED;
extern const gfx::ColourSet CYCLE_COLOUR_TABLE;

struct TestContent {
    TestContent();
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    gfx::Image menu_picture;
    std::vector<std::uint8_t> end_picture;
    std::vector<std::uint8_t> top, right, banner, left_arrow, right_arrow;
    std::array<std::vector<std::uint8_t>, 4> rising;
    std::array<std::uint8_t, gfx::GLYPH_MAP_BYTES> glyph_map;
    std::array<std::uint8_t, gfx::GLYPH_SET_BYTES> text_glyphs, scroll_glyphs;
    std::array<std::uint8_t, show::SLOGAN_COUNT * show::SLOGAN_BYTES> slogans{};
    std::vector<std::uint8_t> title_table;
    std::vector<std::uint8_t> scroll_text;
    std::array<std::uint8_t, gfx::SCROLL_COLUMN_BYTES> scroll_image{};
    std::string sign_off;
    gfx::Palette start_palette{}, white_palette{}, menu_palette{};
    gfx::ColourSet glow_ramp{}, cycle_colours{};
    std::array<std::uint16_t, gfx::RANDOM_X_COUNT> random_x{};
    std::array<std::vector<std::uint8_t>, res::TUNE_COUNT> modules;

    show::ShowContent content() const;
};

// Slogan s's two lines as stored (31 characters each).
std::string slogan_line(int s, int line);

} // namespace md::test
