/*
 * Builds small byte fixtures for graphics tests, every pixel coming from a formula or a caller's
 * function, so a test can work out any expected value itself. The functions keep no state and
 * return fresh buffers by value. The scroll font is computed from a text font, so that one has to
 * be made first. A raw image likewise takes a finished picture, such as the generated background,
 * and puts header and palette around it.
 */
#include "support/gfx_content.h"

#include <cstring>

namespace md::test {

std::vector<std::uint8_t> make_sprite(int width, int height,
                                      const std::function<std::uint8_t(int, int)>& pixel) {
    // Both sizes go low byte first: a width of 320 (0x140) is stored as 0x40, 0x01.
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
    // Rows are the outer loop, so the pixels are stored left to right, top to bottom.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) bytes.push_back(pixel(col, row));
    return bytes;
}

std::vector<std::uint8_t> make_solid_sprite(int width, int height, std::uint8_t colour) {
    return make_sprite(width, height, [colour](int, int) { return colour; });
}

std::array<std::uint8_t, gfx::GLYPH_MAP_BYTES> make_glyph_map() {
    std::array<std::uint8_t, gfx::GLYPH_MAP_BYTES> map;
    // The blank goes in first because the lines below overwrite only the codes that have a glyph.
    map.fill(gfx::BLANK_GLYPH);
    // The table starts at code 32, so 'A' (65) sits at index 33.
    for (int c = 'A'; c <= 'Z'; ++c) map[c - 32] = static_cast<std::uint8_t>(c - 'A');
    for (int c = '0'; c <= '9'; ++c) map[c - 32] = static_cast<std::uint8_t>(26 + c - '0');
    const char marks[] = ".,!?()=-*@\"'/";
    // Glyph numbers follow the order of the string: '.' gets 36, ',' 37 and the closing '/' 48.
    // Reordering the marks renumbers them.
    for (int i = 0; marks[i] != 0; ++i) map[marks[i] - 32] = static_cast<std::uint8_t>(36 + i);
    map['_' - 32] = 50;
    return map;
}

std::array<std::uint8_t, gfx::GLYPH_SET_BYTES> make_text_glyphs(const std::vector<int>& drawn) {
    std::array<std::uint8_t, gfx::GLYPH_SET_BYTES> glyphs{};
    for (int g : drawn) {
        for (int r = 0; r < gfx::TEXT_GLYPH_HEIGHT; ++r) {
            for (int c = 0; c < gfx::TEXT_GLYPH_WIDTH; ++c) {
                // A step of one column adds 3 to the sum, so one pixel in four along a row stays
                // 0. In glyph 0, row 0, column 0 is empty and column 1 gets 251 + 1 = 252.
                const bool ink = (r * 5 + c * 3 + g) % 4 != 0;
                glyphs[g * gfx::GLYPH_BYTES + r * gfx::TEXT_GLYPH_WIDTH + c] =
                    ink ? static_cast<std::uint8_t>(251 + (r + c + g) % 3) : 0;
            }
        }
    }
    return glyphs;
}

std::array<std::uint8_t, gfx::GLYPH_SET_BYTES>
make_scroll_glyphs(const std::array<std::uint8_t, gfx::GLYPH_SET_BYTES>& text_glyphs) {
    std::array<std::uint8_t, gfx::GLYPH_SET_BYTES> scroll{};
    for (std::size_t g = 0; g < gfx::GLYPH_COUNT; ++g) {
        for (int i = 0; i < gfx::TEXT_GLYPH_WIDTH; ++i) {      // scroll row i = text column i
            for (int j = 0; j < gfx::TEXT_GLYPH_HEIGHT; ++j) { // scroll byte j = text row j
                const std::uint8_t v =
                    text_glyphs[g * gfx::GLYPH_BYTES + j * gfx::TEXT_GLYPH_WIDTH + i];
                // The stride here is the text height, since rows and columns have changed places.
                // Zero is kept apart because 0 - 3 would wrap to 253, an ink colour.
                scroll[g * gfx::GLYPH_BYTES + i * gfx::TEXT_GLYPH_HEIGHT + j] =
                    v == 0 ? 0 : static_cast<std::uint8_t>(v - 3);
            }
        }
    }
    return scroll;
}

gfx::Image make_background() {
    gfx::Image image;
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x)
            image[gfx::image_offset(x, y)] = static_cast<std::uint8_t>((x + 3 * y) % 16);
    return image;
}

std::vector<std::uint8_t> make_raw_image(const std::function<std::uint8_t(int)>& palette,
                                         const gfx::Image& pixels) {
    // Zero filling settles the value of any byte that the header, palette and pixels don't cover.
    std::vector<std::uint8_t> raw(gfx::RAW_IMAGE_BYTES, 0);
    const std::uint8_t header[18] = {'m', 'h', 'w', 'a', 'n', 'h',  0,    4,    1,
                                     64,  0,   200, 1,   0,   0xFF, 0xFA, 0xFF, 0xFB};
    std::memcpy(raw.data(), header, sizeof header);
    // The function is asked for components, three to a colour, so colour 2 starts at i = 6.
    for (std::size_t i = 0; i < gfx::PALETTE_BYTES; ++i)
        raw[gfx::RAW_IMAGE_PALETTE + i] = palette(static_cast<int>(i));
    std::memcpy(raw.data() + gfx::RAW_IMAGE_PIXELS, pixels.data(), gfx::IMAGE_BYTES);
    return raw;
}

} // namespace md::test
