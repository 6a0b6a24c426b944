// present_exit_frame and run_end_picture.
#include "show/exit_transition.h"

#include "gfx/fixed_point.h"
#include "music/player_clock.h"
#include "platform/keyboard_port.h"
#include "platform/vga_port.h"

#include <cstring>

namespace md::show {

namespace {

// From 0, steps of 4 reach the full step of 256 in 64 frames, steps of 2 in 128. Both fades test
// for it by equality, so an increment must divide it exactly.
constexpr std::uint16_t EXIT_FADE_INCREMENT = 4;
constexpr std::uint16_t END_FADE_INCREMENT = 2;
constexpr std::uint8_t FADE_FIRST_ENTRY = 1;
// Entries 0 and 255 stay out of the fades: 0 keeps the margins black and 255 keeps the lines
// white.
constexpr std::size_t FADE_BYTES = 762; // entries 1..254
constexpr std::size_t FADE_START = 3 * FADE_FIRST_ENTRY;
constexpr int LINE_WIDTH =
    platform::SCREEN_WIDTH - 1; // columns 0..318; column 319 is never written

// Fills row y of the screen with `colour` over `width` columns, when y is on the screen: the
// margins' rows k - 3 and 202 - k are rows -1 and 200 in the first exit frame, and are skipped
// rather than written outside the Screen.
void fill_row(std::uint8_t* screen, int y, std::uint8_t colour, int width) {
    if (y < 0 || y >= platform::SCREEN_HEIGHT) return;
    std::memset(screen + y * gfx::IMAGE_PITCH, colour, static_cast<std::size_t>(width));
}

} // namespace

void present_exit_frame(Show& show) {
    ShowState& s = show.state;
    platform::VgaPort& vga = show.ports.vga;
    // The offset is tested before it grows: it enters at 320, the last pass takes 11200 to 11520,
    // and those 35 passes leave k at 36 for the whole fade.
    if (s.collapse_offset <= COLLAPSE_LIMIT) {
        static constexpr std::uint8_t WHITE[3] = {gfx::DAC_MAX, gfx::DAC_MAX, gfx::DAC_MAX};
        vga.set_dac_entries(LINE_COLOUR, WHITE, sizeof WHITE);
        s.collapse_offset += gfx::IMAGE_PITCH;
    } else {
        s.exit_fade_step += EXIT_FADE_INCREMENT;
        // Takes effect at the start of the next menu_frame; this frame is still drawn in full.
        if (s.exit_fade_step == gfx::FADE_FULL_STEP) s.quit_requested = 1;
        gfx::fade_palette(vga, FADE_FIRST_ENTRY, FADE_BYTES, s.exit_fade_step,
                          show.palettes.menu_palette.data() + FADE_START,
                          show.content.white_palette.data() + FADE_START);
    }

    const int k = s.collapse_offset / gfx::IMAGE_PITCH;
    std::uint8_t* screen = vga.screen();
    fill_row(screen, k - 3, 0, platform::SCREEN_WIDTH);
    fill_row(screen, k - 2, 0, platform::SCREEN_WIDTH);
    fill_row(screen, k - 1, LINE_COLOUR, LINE_WIDTH);
    // The band is not shifted, so both offsets are equal, and subtracting the offset twice drops k
    // rows at each end. With k = 2, 62720 bytes cover rows 2..197, between the lines on rows 1 and
    // 198.
    std::memcpy(screen + s.collapse_offset, show.back_buffer.data() + s.collapse_offset,
                gfx::IMAGE_BYTES - 2 * std::size_t{s.collapse_offset});
    fill_row(screen, 200 - k, LINE_COLOUR, LINE_WIDTH);
    fill_row(screen, 201 - k, 0, platform::SCREEN_WIDTH);
    fill_row(screen, 202 - k, 0, platform::SCREEN_WIDTH);
}

void run_end_picture(Show& show) {
    ShowState& s = show.state;
    platform::VgaPort& vga = show.ports.vga;
    // The pixels can go in before the palette because the exit fade left entries 1..254 white:
    // apart from colour 0, the picture shows only as its colours fade in.
    std::memcpy(vga.screen(), show.end_picture.data() + gfx::RAW_IMAGE_PIXELS, gfx::IMAGE_BYTES);
    gfx::convert_end_palette(show.palettes, show.end_picture);
    for (int frame = 0; frame < END_PICTURE_FRAMES; ++frame) {
        // The fade takes 128 frames, so the finished picture holds for the remaining 152.
        if (s.end_fade_step != gfx::FADE_FULL_STEP) {
            s.end_fade_step += END_FADE_INCREMENT;
            gfx::fade_palette(vga, FADE_FIRST_ENTRY, FADE_BYTES, s.end_fade_step,
                              show.content.white_palette.data() + FADE_START,
                              show.palettes.end_palette.data() + FADE_START);
        }
        platform::wait_retrace(vga);
        music::player_clock_frame(show.player);
        if (platform::escape_held(show.ports.keyboard)) quit_show(show);
    }
    quit_show(show);
}

} // namespace md::show
