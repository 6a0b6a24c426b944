// Building the resource set from assets/ and the generators; see resource_set.h.
#include "bake/resource_set.h"

#include "bake/art/art.h"
#include "bake/ascii_art.h"
#include "bake/fonts.h"
#include "bake/glyph_map.h"
#include "bake/texts.h"

namespace bake {

// Gathers the visual resources in memory, then packs them into named byte blocks. The build order
// follows what depends on what: the parsed palette text feeds the stored menu palette, the
// backdrop and two sprites, while the font feeds the scroll font and the banner, and the banner
// feeds the scroll image. Parse errors collect in diag and do not stop the build, so a damaged
// asset still gives a set. resource_bytes turns that set into blocks, and bytes_of picks one of
// them by name.
ResourceSet build_resource_set(const std::string& assets_dir, Diagnostics& diag) {
    ResourceSet set;
    auto read = [&](const std::string& relative) {
        return read_source_text(assets_dir + "/" + relative, diag);
    };

    SourceText palette = read("palettes/menu.txt");
    set.menu_palette_text = parse_palette_text(palette, diag);
    set.menu_palette = menu_palette_stored(set.menu_palette_text);
    set.glow_ramp = glow_ramp_stored();
    set.cycle_colours.assign(CYCLE_COLOUR_VALUES.begin(), CYCLE_COLOUR_VALUES.end());
    set.start_palette = start_palette();
    set.white_palette = white_palette();
    set.random_x = random_x();

    SourceText font_text = read("font/text_font.txt");
    set.font_ref = {font_text.path, 1};
    set.text_font = text_font_from_art(parse_ascii_art(font_text, diag), diag);
    set.scroll_font = scroll_font_from(set.text_font);
    auto map = glyph_map();
    set.glyph_map.assign(map.begin(), map.end());

    SourceText banner = read("texts/banner.txt");
    set.banner_ref = {banner.path, 1};
    set.banner_text = read_one_line(banner, BANNER_LENGTH, diag);
    set.banner_sprite = banner_from(set.banner_text, set.text_font, set.banner_ref);
    set.scroll_image = scroll_image_from(set.banner_sprite);

    SourceText titles = read("texts/titles.txt");
    set.titles_ref = {titles.path, 1};
    set.titles = read_titles(titles, diag);
    SourceText slogans = read("texts/slogans.txt");
    set.slogans_ref = {slogans.path, 1};
    set.slogan_lines = read_slogans(slogans, diag);
    SourceText scroll = read("texts/scroll.txt");
    set.scroll_text_ref = {scroll.path, 1};
    set.scroll_text = read_scroll_text(scroll, diag);
    SourceText sign_off = read("texts/sign_off.txt");
    set.sign_off_ref = {sign_off.path, 1};
    set.sign_off_text = read_one_line(sign_off, SIGN_OFF_LENGTH, diag);

    ArtFile arrows = parse_ascii_art(read("sprites/arrows.txt"), diag);
    set.left_arrow = art_image(arrows, "LEFT_ARROW_SPRITE", diag);
    set.right_arrow = art_image(arrows, "RIGHT_ARROW_SPRITE", diag);
    ArtFile rising = parse_ascii_art(read("sprites/rising.txt"), diag);
    // Sections LAYER_0 to LAYER_3 keep their number as index, which resource_bytes turns into
    // RISING_SPRITES[0] to [3]. The rules give each index its own dimensions.
    for (int layer = 0; layer < 4; ++layer)
        set.rising_sprites[layer] = art_image(rising, "LAYER_" + std::to_string(layer), diag);

    set.menu_picture = menu_backdrop(set.menu_palette_text, diag);
    set.top_sprite = logo_sprite(set.menu_palette_text, diag);
    set.right_sprite = speaker_sprite(set.menu_palette_text, diag);
    EndScene end = night_scene();
    // The pixels are indices into this very palette, so both must come from the same scene.
    set.end_pixels = std::move(end.pixels);
    set.end_palette = end.palette;
    return set;
}

std::vector<ResourceBytes> resource_bytes(const ResourceSet& set) {
    // These names are the keys of the size table in rules.cpp. A block whose name is absent there
    // has a required size of 0 and is reported as soon as it holds a byte.
    std::vector<ResourceBytes> all = {
        {"MENU_PICTURE", set.menu_picture.pixels},
        {"END_PICTURE", raw_image_bytes(set.end_pixels, set.end_palette)},
        {"TOP_SPRITE", sprite_bytes(set.top_sprite)},
        {"RIGHT_SPRITE", sprite_bytes(set.right_sprite)},
        {"BANNER_SPRITE", sprite_bytes(set.banner_sprite)},
        {"LEFT_ARROW_SPRITE", sprite_bytes(set.left_arrow)},
        {"RIGHT_ARROW_SPRITE", sprite_bytes(set.right_arrow)},
    };
    for (int layer = 0; layer < 4; ++layer)
        all.push_back({"RISING_SPRITES[" + std::to_string(layer) + "]",
                       sprite_bytes(set.rising_sprites[layer])});
    std::vector<ResourceBytes> rest = {
        {"TEXT_FONT", set.text_font},
        {"SCROLL_FONT", set.scroll_font},
        {"GLYPH_MAP", set.glyph_map},
        {"SLOGANS", slogans_bytes(set.slogan_lines)},
        {"TITLE_TABLE", title_table_bytes(set.titles)},
        {"SCROLL_TEXT", scroll_text_bytes(set.scroll_text)},
        {"SCROLL_IMAGE", set.scroll_image},
        {"SIGN_OFF", sign_off_bytes(set.sign_off_text)},
        {"START_PALETTE", set.start_palette},
        {"WHITE_PALETTE", set.white_palette},
        {"MENU_PALETTE", set.menu_palette},
        {"GLOW_RAMP", set.glow_ramp},
        {"CYCLE_COLOURS", set.cycle_colours},
    };
    for (ResourceBytes& r : rest) all.push_back(std::move(r));
    std::vector<std::uint8_t> xs;
    for (std::uint16_t x : set.random_x) {
        // Low byte first: 224 is stored as 224, 0. The 1024 entries fill the 2048 bytes the rules
        // ask for.
        xs.push_back(static_cast<std::uint8_t>(x & 0xFF));
        xs.push_back(static_cast<std::uint8_t>(x >> 8));
    }
    all.push_back({"RANDOM_X", xs});
    return all;
}

std::vector<std::uint8_t> bytes_of(const ResourceSet& set, const std::string& name) {
    // Each call packs the whole set again, so a caller needing several blocks does better to keep
    // one resource_bytes result. Moving out is fine because the list is a temporary.
    for (ResourceBytes& r : resource_bytes(set))
        if (r.name == name) return std::move(r.bytes);
    return {};
}

} // namespace bake
