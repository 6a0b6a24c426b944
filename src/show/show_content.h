// The resource content the show runs on, as views: pictures, palettes, sprites, fonts, texts,
// tables and the nine tunes. The program fills it from the built-in resource set; tests fill it
// with small content of the same formats. The show only reads it (it works on copies).
#pragma once

#include "gfx/image.h"
#include "gfx/rising_objects.h"
#include "gfx/scroller.h"
#include "gfx/text.h"
#include "music/tick_rate.h"
#include "res/tunes.h"

#include <array>
#include <cstdint>
#include <span>

namespace md::show {

inline constexpr std::size_t SLOGAN_COUNT = 12;
inline constexpr std::size_t SLOGAN_BYTES = 64; // two lines of 31 characters, each with its NUL

using Bytes = std::span<const std::uint8_t>;

struct ShowContent {
    std::span<const std::uint8_t, gfx::IMAGE_BYTES> menu_picture; // background, colours 0..15
    std::span<const std::uint8_t, gfx::RAW_IMAGE_BYTES> end_picture;
    Bytes top_sprite, right_sprite, banner_sprite, left_arrow_sprite, right_arrow_sprite;
    std::array<Bytes, gfx::RISING_LAYERS> rising_sprites;
    std::span<const std::uint8_t, gfx::GLYPH_MAP_BYTES> glyph_map;
    std::span<const std::uint8_t, gfx::GLYPH_SET_BYTES> text_font, scroll_font;
    std::span<const std::uint8_t, SLOGAN_COUNT * SLOGAN_BYTES> slogans;
    Bytes title_table; // count, then (offset, text, NUL) x 9
    Bytes scroll_text; // characters and a NUL
    std::span<const std::uint8_t, gfx::SCROLL_COLUMN_BYTES> scroll_image;
    const char* sign_off; // printed up to its '$'
    std::span<const std::uint8_t, gfx::PALETTE_BYTES> start_palette, white_palette, menu_palette;
    std::span<const std::uint8_t, gfx::COLOUR_SET_BYTES> glow_ramp, cycle_colours;
    std::span<const std::uint16_t, gfx::RANDOM_X_COUNT> random_x;
    std::array<Bytes, res::TUNE_COUNT> tune_modules;
    std::array<music::TickRatePair, res::TUNE_COUNT> tick_rate_pairs;
};

} // namespace md::show
