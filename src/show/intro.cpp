// run_intro's three stages and drop_banner_step.
#include "show/intro.h"

#include "gfx/fixed_point.h"
#include "music/player_clock.h"
#include "platform/keyboard_port.h"
#include "platform/vga_port.h"

namespace md::show {

namespace {

constexpr std::uint8_t FOREGROUND_FIRST_ENTRY = 16;
constexpr std::size_t FOREGROUND_BYTES = 720; // entries 16..255
constexpr std::size_t FOREGROUND_START = 3 * FOREGROUND_FIRST_ENTRY;
constexpr std::uint16_t FOREGROUND_STEP = 4; // 0, 4, ..., 252
constexpr std::uint16_t BACKGROUND_STEP = 2; // 2, 4, ..., 254

void escape_test(Show& show) {
    if (platform::escape_held(show.ports.keyboard)) quit_show(show);
}

} // namespace

void run_intro(Show& show) {
    platform::VgaPort& vga = show.ports.vga;
    const std::uint8_t* start = show.content.start_palette.data();
    const std::uint8_t* menu = show.palettes.menu_palette.data();

    // start_up has already put the picture on the screen under an all-black DAC, so fading the
    // colours is enough to reveal it and this stage draws nothing.
    for (int frame = 0; frame < INTRO_FOREGROUND_FRAMES; ++frame) {
        const auto step = static_cast<std::uint16_t>(FOREGROUND_STEP * frame);
        gfx::fade_palette(vga, FOREGROUND_FIRST_ENTRY, FOREGROUND_BYTES, step,
                          start + FOREGROUND_START, menu + FOREGROUND_START);
        music::player_clock_frame(show.player);
        platform::wait_retrace(vga);
        escape_test(show);
    }
    // COLOUR_SET_BYTES is 48, so this fade covers entries 0..15 and leaves the colours of the
    // first stage alone.
    for (int frame = 0; frame < INTRO_BACKGROUND_FRAMES; ++frame) {
        show.state.intro_fade_step += BACKGROUND_STEP;
        gfx::fade_palette(vga, 0, gfx::COLOUR_SET_BYTES, show.state.intro_fade_step, start, menu);
        music::player_clock_frame(show.player);
        platform::wait_retrace(vga);
        escape_test(show);
        drop_banner_step(show);
    }
    for (int frame = 0; frame < INTRO_SETTLE_FRAMES; ++frame) {
        platform::wait_retrace(vga);
        music::player_clock_frame(show.player);
        escape_test(show);
        drop_banner_step(show);
    }
}

void drop_banner_step(Show& show) {
    ShowState& s = show.state;
    // Shows what the previous call drew, so the screen is one step behind the buffer. Callers wait
    // for the retrace first, which keeps the copy in step with the display.
    gfx::present_frame(show.ports.vga, show.back_buffer);
    gfx::restore_rect(show.back_buffer, show.menu_picture, s.banner_rect);
    s.banner_speed += BANNER_GRAVITY;
    // A negative speed becomes a large unsigned value and the sum wraps round to the right result:
    // 51000 with speed -300 gives 50700.
    s.banner_position += static_cast<std::uint32_t>(s.banner_speed);
    // Near rest gravity beats the bounce: speed 47 turns into -35, the next frame makes it 12, the
    // floor is passed again, and the banner stays where it is.
    if (s.banner_position > BANNER_FLOOR) {
        // The speed is positive here: a quarter of it is lost in the bounce.
        s.banner_speed = -(3 * s.banner_speed / 4);
        s.banner_position = BANNER_FLOOR;
    }
    // Position 0 gives row -187, wholly above the screen for a sprite 179 rows high; the floor
    // gives 199 - 187, row 12.
    const auto y = static_cast<std::int16_t>(
        static_cast<int>(s.banner_position >> gfx::BANNER_SHIFT) - BANNER_LIFT);
    gfx::draw_sprite(show.back_buffer, show.banner_sprite, BANNER_COLUMN, y, gfx::DRAW_OVER_ALL,
                     s.banner_rect);
}

} // namespace md::show
