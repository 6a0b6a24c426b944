// Previews of resources and composed screens; see preview.h.
#include "bake/preview.h"

#include "bake/compose.h"
#include "bake/fonts.h"
#include "bake/glyph_map.h"

#include <algorithm>

namespace bake {
namespace {

using Palette6 = std::vector<std::uint8_t>; // 768 bytes, 6-bit components

// Copies the top two bits into the free low ones so that the full range is reached: 63 becomes 252
// | 3 = 255, 32 becomes 130 and 0 stays 0. The input must be within 0..63.
std::uint8_t widen(int six) {
    return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

// Clears the two high bits of each component, since `widen` would mix them into the result.
Palette6 masked_menu_palette(const ResourceSet& set) {
    Palette6 p = set.menu_palette;
    for (std::uint8_t& c : p) c &= 63;
    return p;
}

// Each image pixel becomes a block of `scale` x `scale`. With `checker` set, index 0 shows a grey
// pattern as transparent; otherwise it is drawn in the colour of entry 0 like any other index.
RgbImage render(const Image& image, const Palette6& palette, int scale, bool checker = false) {
    RgbImage out = RgbImage::filled(image.width * scale, image.height * scale, 0, 0, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int c = image.at(x, y);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    int px = x * scale + dx, py = y * scale + dy;
                    if (c == 0 && checker) {
                        // The squares are four output pixels wide whatever the scale, because they
                        // are counted in `px` and `py` and not in image pixels.
                        std::uint8_t v = ((px / 4 + py / 4) & 1) ? 40 : 56;
                        out.set(px, py, v, v, v);
                    } else {
                        out.set(px, py, widen(palette[c * 3]), widen(palette[c * 3 + 1]),
                                widen(palette[c * 3 + 2]));
                    }
                }
        }
    return out;
}

// Lays glyphs out in a sheet, 10 to a row with a pixel between them.
Image glyph_sheet(const std::vector<std::uint8_t>& font, int width, int height) {
    constexpr int per_row = 10;
    // Rounds up, so a last row that is only partly filled still gets its space; 60 slots make 6
    // rows.
    int rows = (GLYPH_SLOTS + per_row - 1) / per_row;
    // The extra 1 closes the right and bottom edge. A 9 x 7 font gives a sheet of 101 x 49, where
    // glyph 23 starts at x = 1 + 3 * 10 = 31 and y = 1 + 2 * 8 = 17.
    Image sheet = Image::blank(per_row * (width + 1) + 1, rows * (height + 1) + 1, {});
    for (int g = 0; g < GLYPH_SLOTS; ++g)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sheet.at(1 + (g % per_row) * (width + 1) + x,
                         1 + (g / per_row) * (height + 1) + y) =
                    font[g * GLYPH_BYTES + y * width + x];
    return sheet;
}

// The pixel value is the entry number itself, so the palette given to `render` decides what is
// seen. 256 entries make a 128 x 128 image and 16 entries a 128 x 8 one; more than 256 would not
// fit a pixel.
Image palette_swatches(int entries) {
    int columns = 16, size = 8;
    Image image = Image::blank(columns * size, (entries + columns - 1) / columns * size, {});
    for (int e = 0; e < entries; ++e)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.at((e % columns) * size + x, (e / columns) * size + y) =
                    static_cast<std::uint8_t>(e);
    return image;
}

// The moving elements of the menu at one moment, drawn the way the menu frame draws them.
void dress_menu(const ResourceSet& set, const PreviewRequest& request, Image& menu) {
    // Copied before anything is drawn: the scroller column later takes its background from here,
    // so rising sprites do not show through between the letters.
    const Image clean = menu;
    // Rising sprites behind the foreground (threshold 16), at fixed heights.
    const int rows[12] = {150, 40, 95, 120, 10, 170, 60, 135, 20, 100, 160, 75};
    // `i / 3` draws each of the four sprites three times, with a column from `random_x` and a row
    // from the table.
    for (int i = 0; i < 12; ++i)
        draw_sprite_into(menu, set.rising_sprites[i / 3], set.random_x[i], rows[i], 16);
    // The scroller column: the banner's lettering carried down, the text fed in on top.
    std::vector<std::uint8_t> column = set.scroll_image;
    std::size_t text_pos = 0;
    // A countdown of 1 makes the very first frame fetch a character. After that a new one comes
    // every 9 frames, the number of rows in a scroller glyph, so `glyph_row` stays within 0..8.
    int glyph_row = 0, countdown = 1, glyph = BLANK_GLYPH;
    for (int frame = 0; frame < request.frames; ++frame) {
        if (--countdown == 0) {
            countdown = 9;
            char c = set.scroll_text.empty() ? ' ' : set.scroll_text[text_pos];
            // The text starts again after its last character. The `max` keeps the divisor at 1 for
            // an empty text, which feeds spaces.
            text_pos = (text_pos + 1) % std::max<std::size_t>(1, set.scroll_text.size());
            // A character outside the map gives -1, raised here to glyph 0 so that the font index
            // stays in range.
            glyph = std::max(0, glyph_of(c));
            glyph_row = 0;
        }
        // Moves the column down one row of 7 bytes and drops the lowest. The ranges overlap with
        // the target further on, so the copy must run from the back. It must also come before the
        // new top row is written, or the old top row would be lost.
        std::move_backward(column.begin(), column.end() - 7, column.end());
        for (int j = 0; j < 7; ++j)
            column[j] = set.scroll_font[glyph * GLYPH_BYTES + glyph_row * 7 + j];
        ++glyph_row;
    }
    for (int r = 0; r < 200; ++r)
        for (int j = 0; j < 7; ++j)
            menu.at(5 + j, r) = column[r * 7 + j] ? column[r * 7 + j] : clean.at(5 + j, r);
    // Level bars for a made-up moment of the tune.
    const int levels[9] = {15, 9, 12, 4, 7, 14, 2, 11, 6};
    // Bars are 4 pixels wide and 5 apart. Level 15 draws 15 >> 1 = 7 lines upward from row 187 to
    // row 175.
    for (int ch = 0; ch < 9; ++ch) {
        int x0 = 249 + 5 * ch;
        for (int k = 0; k < levels[ch] >> 1; ++k)
            for (int x = 0; x < 4; ++x) menu.at(x0 + x, 187 - 2 * k) = 128;
        // The shorter lower half has a quarter of the level as its line count: level 15 gives rows
        // 187, 189 and 191 in colours 128, 130 and 132, while level 2 gives none.
        for (int k = 0; k < levels[ch] >> 2; ++k)
            for (int x = 0; x < 4; ++x)
                menu.at(x0 + x, 187 + 2 * k) = static_cast<std::uint8_t>(128 + 2 * k);
    }
    // Entries are 15 rows apart, so the arrows stand between row 58 and row 178; a selection out
    // of range is moved to the nearest end.
    int y = 58 + 15 * std::clamp(request.selected, 0, 8);
    draw_sprite_into(menu, set.left_arrow, 35, y);
    draw_sprite_into(menu, set.right_arrow, 221, y);
}

} // namespace

// These names must match the branches of `render_preview` by hand, as the usage text prints this
// list.
std::vector<std::string> preview_names() {
    return {"menu",
            "end",
            "MENU_PICTURE",
            "END_PICTURE",
            "TOP_SPRITE",
            "RIGHT_SPRITE",
            "BANNER_SPRITE",
            "LEFT_ARROW_SPRITE",
            "RIGHT_ARROW_SPRITE",
            "RISING_SPRITES",
            "TEXT_FONT",
            "SCROLL_FONT",
            "SCROLL_IMAGE",
            "MENU_PALETTE",
            "GLOW_RAMP",
            "CYCLE_COLOURS",
            "END_PALETTE"};
}

// Prepares both palettes as 768 six-bit components first, so that each branch only picks an image
// and a palette for `render`. An unknown name sets `error` and leaves `out` untouched.
bool render_preview(const ResourceSet& set, const PreviewRequest& request, RgbImage& out,
                    std::string& error) {
    Palette6 menu = masked_menu_palette(set);
    // Replaces the 48 components of entries 0..15 before any branch runs, so the glow also shows
    // in sprites and fonts that use those entries.
    if (request.glow)
        for (int i = 0; i < 48; ++i) menu[i] = set.glow_ramp[i] & 63;
    // Entries 248 and 249 both take the same colour: cycle 5 reads bytes 15..17. A cycle outside
    // 0..15 leaves the palette's own colours in place.
    if (request.dress && request.cycle >= 0 && request.cycle < 16)
        for (int e : {248, 249})
            for (int c = 0; c < 3; ++c) menu[e * 3 + c] = set.cycle_colours[request.cycle * 3 + c];
    // The end palette's components are cut from 8 to 6 bits to suit `render`, which costs a little
    // precision: 100 becomes 25 and comes back as 101, while 255 survives unchanged.
    Palette6 end(768);
    for (int e = 0; e < 256; ++e)
        for (int c = 0; c < 3; ++c) end[e * 3 + c] = set.end_palette[e][c] >> 2;

    const std::string& w = request.what;
    bool screen = w == "menu" || w == "end" || w == "MENU_PICTURE" || w == "END_PICTURE";
    // A scale of zero or less means the default: 2 for whole screens, 6 for the small pieces.
    int scale = request.scale > 0 ? request.scale : screen ? 2 : 6;
    if (w == "menu") {
        Image picture = composed_menu(set);
        if (request.dress) dress_menu(set, request, picture);
        out = render(picture, menu, scale);
    } else if (w == "end") {
        out = render(end_with_slogan(set, request.slogan), end, scale);
    } else if (w == "MENU_PICTURE") {
        out = render(set.menu_picture, menu, scale);
    } else if (w == "END_PICTURE") {
        out = render(set.end_pixels, end, scale);
    } else if (w == "TOP_SPRITE") {
        out = render(set.top_sprite, menu, scale, true);
    } else if (w == "RIGHT_SPRITE") {
        out = render(set.right_sprite, menu, scale, true);
    } else if (w == "BANNER_SPRITE") {
        out = render(set.banner_sprite, menu, scale, true);
    } else if (w == "LEFT_ARROW_SPRITE") {
        out = render(set.left_arrow, menu, scale, true);
    } else if (w == "RIGHT_ARROW_SPRITE") {
        out = render(set.right_arrow, menu, scale, true);
    } else if (w == "RISING_SPRITES") {
        // The 5 stands for the blank columns: one before the first sprite and one after each of
        // the four, in step with how `x` advances below.
        Image row = Image::blank(22 + 18 + 15 + 11 + 5, 21, {});
        int x = 1;
        for (const Image& s : set.rising_sprites) {
            draw_sprite_into(row, s, x, 0);
            x += s.width + 1;
        }
        out = render(row, menu, scale, true);
    } else if (w == "TEXT_FONT") {
        out = render(glyph_sheet(set.text_font, 9, 7), menu, scale, true);
    } else if (w == "SCROLL_FONT") {
        out = render(glyph_sheet(set.scroll_font, 7, 9), menu, scale, true);
    } else if (w == "SCROLL_IMAGE") {
        Image column = Image::blank(7, 200, {});
        // Replaces the whole pixel buffer, so the scroll image must hold 7 * 200 = 1400 bytes to
        // match the size set above.
        column.pixels = set.scroll_image;
        out = render(column, menu, scale, true);
    } else if (w == "MENU_PALETTE" || w == "GLOW_RAMP" || w == "CYCLE_COLOURS") {
        Palette6 p = menu;
        // `assign` also takes over the length of the source, so the palette is shorter until the
        // `resize` below fills it up with black to 768 bytes. `render` needs that length for
        // indices up to 255.
        if (w == "CYCLE_COLOURS") p.assign(set.cycle_colours.begin(), set.cycle_colours.end());
        // The ramp is put in here whether or not the request asks for the glow.
        if (w == "GLOW_RAMP")
            for (int i = 0; i < 48; ++i) p[i] = set.glow_ramp[i] & 63;
        p.resize(768, 0);
        out = render(palette_swatches(w == "MENU_PALETTE" ? 256 : 16), p, scale);
    } else if (w == "END_PALETTE") {
        out = render(palette_swatches(256), end, scale);
    } else {
        error = "no preview of '" + w + "'";
        return false;
    }
    return true;
}

} // namespace bake
