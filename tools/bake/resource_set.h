// The whole visual resource set as the baker builds it from assets/ and the generators, before it
// is written out as sources: images keep where their rows came from so that the rules can point at
// the asset line. Checking is rules.h's business, writing emit.h's.
#pragma once

#include "bake/fixed_tables.h"
#include "bake/image.h"
#include "bake/palette_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bake {

struct ResourceSet {
    Image menu_picture; // the backdrop alone; the show composes sprites and titles into it
    Image end_pixels;
    std::array<Rgb8, 256> end_palette{};
    Image top_sprite, right_sprite, banner_sprite, left_arrow, right_arrow;
    std::array<Image, 4> rising_sprites;

    std::vector<std::uint8_t> text_font, scroll_font, glyph_map, scroll_image;
    std::vector<std::string> titles;       // centred to 19
    std::vector<std::string> slogan_lines; // 24, centred to 31
    std::string scroll_text, banner_text, sign_off_text;
    SourceRef font_ref, titles_ref, slogans_ref, scroll_text_ref, banner_ref, sign_off_ref;

    PaletteText menu_palette_text;
    std::vector<std::uint8_t> menu_palette, glow_ramp, cycle_colours, start_palette, white_palette;
    std::vector<std::uint16_t> random_x;
};

// Reads every visual asset under `assets_dir` and runs the generators. Parse errors go to diag;
// whatever could be read is still returned, so the rules can report as much as possible at once.
ResourceSet build_resource_set(const std::string& assets_dir, Diagnostics& diag);

// The resources as named byte blocks, in the formats the program reads.
struct ResourceBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
std::vector<ResourceBytes> resource_bytes(const ResourceSet& set);
// One resource's bytes by name (empty when there is none of that name).
std::vector<std::uint8_t> bytes_of(const ResourceSet& set, const std::string& name);

} // namespace bake
