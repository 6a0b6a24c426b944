// menu_frame's fifteen steps and the key actions.
#include "show/menu.h"

#include "gfx/level_bars.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "platform/keyboard_port.h"
#include "platform/vga_port.h"
#include "show/exit_transition.h"

namespace md::show {

namespace {
constexpr int RIGHT_EDGE_COLUMN = platform::SCREEN_WIDTH - 1;
} // namespace

bool menu_frame(Show& show) {
    ShowState& s = show.state;
    platform::VgaPort& vga = show.ports.vga;
    // present_exit_frame sets this when its fade is complete; returning false ends the loop in
    // run_show, and the end picture follows.
    if (s.quit_requested) return false;
    gfx::glow_fade_step(show.palettes, vga);
    // The offset moves in steps of 320, so 5120 is the first value that passes. Until then the
    // Escape press that began the exit can still be held without cutting the transition short.
    if (s.collapse_offset >= ESCAPE_POLL_OFFSET && platform::escape_held(show.ports.keyboard))
        quit_show(show);
    gfx::cycle_colours_step(show.cycle, vga, show.palettes.menu_palette, s.exit_fade_step,
                            show.content.cycle_colours);
    platform::wait_retrace(vga);
    // Zero means no exit is under way. begin_exit makes the offset 320 and from then on it only
    // grows, so the normal path is not taken again.
    if (s.collapse_offset == 0) {
        gfx::present_frame(vga, show.back_buffer);
    } else {
        present_exit_frame(show);
    }
    // The arrows are drawn last, over the rising sprites and level bars, and are therefore erased
    // first.
    gfx::restore_arrows(show.arrows, show.back_buffer, show.menu_picture);
    gfx::scroller_frame(show.scroller, show.back_buffer, show.menu_picture,
                        show.content.scroll_text, show.scroll_font);
    gfx::restore_rising_objects(show.rising, show.back_buffer, show.menu_picture);
    gfx::move_rising_objects(show.rising, show.content.random_x);
    gfx::draw_rising_objects(show.rising, show.back_buffer, show.rising_sprites);
    gfx::draw_level_bars(show.back_buffer, show.menu_picture, show.player.level_meters);
    gfx::draw_arrows(show.arrows, show.back_buffer, show.sine_table, s.selected_tune,
                     show.left_arrow, show.right_arrow);
    music::player_clock_frame(show.player);
    // Keys come after the drawing, so a new selection is composed in the next frame and seen in
    // the one after.
    handle_menu_key(show);
    return true;
}

void handle_menu_key(Show& show) {
    platform::KeyboardPort& keyboard = show.ports.keyboard;
    if (!keyboard.key_available()) return;
    // Up and Down have no character code and arrive as character 0, which is why the scan code is
    // checked with it below.
    const platform::KeyRead key = keyboard.read_key();
    ShowState& s = show.state;
    if (key.character == KEY_ENTER) {
        switch_tune(show);
    } else if (key.character == KEY_ESCAPE) {
        begin_exit(show);
    } else if (key.character == 0 && key.scan_code == platform::SCAN_UP) {
        // The selection stops at either end of 0..8 instead of wrapping, which keeps it a valid
        // index for switch_tune.
        if (s.selected_tune > 0) --s.selected_tune;
    } else if (key.character == 0 && key.scan_code == platform::SCAN_DOWN) {
        if (s.selected_tune < LAST_TUNE) ++s.selected_tune;
    }
}

void switch_tune(Show& show) {
    ShowState& s = show.state;
    if (s.selected_tune == s.playing_tune) return;
    gfx::write_all_white(show.ports.vga);
    s.playing_tune = s.selected_tune;
    music::switch_to_tune(show.player, show.tunes[s.selected_tune],
                          show.content.tick_rate_pairs[s.selected_tune]);
    // The flash gets its frames from frame_step, so the new tune already plays while the menu
    // animation stands still.
    gfx::white_flash(show.palettes, show.ports.vga, show.frame_step);
}

void begin_exit(Show& show) {
    ShowState& s = show.state;
    // Without this test a second Escape would put the offset back to 320 and reopen the band.
    if (s.exit_started) return;
    s.exit_started = 1;
    s.collapse_offset = gfx::IMAGE_PITCH;
    // The white lines end at column 318 but the band is copied at full width, so its last column
    // is blacked out in the buffer.
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y)
        show.back_buffer[gfx::image_offset(RIGHT_EDGE_COLUMN, y)] = 0;
}

} // namespace md::show
