// choose_slogan, draw_slogan and compose_menu_picture.
#include "show/composition.h"

namespace md::show {

namespace {
constexpr std::uint8_t SLOGAN_CHOICES = 12;
constexpr std::uint8_t LOW_FOUR_BITS = 0x0F;

// Builds the little-endian word byte by byte, so p needs no alignment: bytes 44, 1 give 300.
std::uint16_t read_word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
} // namespace

std::uint8_t choose_slogan(Show& show) {
    // Values 12..15 are rejected, not wrapped: 47 masks to 15 and the clock is read again, 50
    // masks to 2 and is returned.
    for (;;) {
        const std::uint8_t value = show.ports.dos.clock_hundredths() & LOW_FOUR_BITS;
        if (value < SLOGAN_CHOICES) return value;
    }
}

void draw_slogan(Show& show, std::uint8_t index) {
    const gfx::ImageView pixels =
        gfx::raw_image_pixels(std::span<std::uint8_t, gfx::RAW_IMAGE_BYTES>(show.end_picture));
    const std::uint8_t* line1 = show.content.slogans.data() + SLOGAN_BYTES * index;
    // draw_text returns the address after the NUL, which is where the second line starts.
    const std::uint8_t* line2 =
        gfx::draw_text(pixels, pixels, show.text_font, line1, SLOGAN_LINE1_OFFSET);
    gfx::draw_text(pixels, pixels, show.text_font, line2, SLOGAN_LINE2_OFFSET);
}

void compose_menu_picture(Show& show) {
    // Required by draw_sprite but not used afterwards: these sprites become part of the background
    // and are not erased.
    gfx::SavedRect unused;
    gfx::draw_sprite(show.menu_picture, show.top_sprite, TOP_SPRITE_X, TOP_SPRITE_Y,
                     gfx::DRAW_OVER_ALL, unused);
    gfx::draw_sprite(show.menu_picture, show.right_sprite, RIGHT_SPRITE_X, RIGHT_SPRITE_Y,
                     gfx::DRAW_OVER_ALL, unused);
    const std::uint8_t* entry = show.content.title_table.data();
    const std::uint16_t count = read_word(entry);
    entry += 2;
    // Each entry is found from the end of the text before it. With 19 characters an entry takes 22
    // bytes, and 2 + 9 x 22 is the table's 200.
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t offset = read_word(entry);
        entry =
            gfx::draw_text(show.menu_picture, show.menu_picture, show.text_font, entry + 2, offset);
    }
}

} // namespace md::show
