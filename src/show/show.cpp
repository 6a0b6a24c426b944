// The Show value, the start-up sequence, the phase order and quit_show.
#include "show/show.h"

#include "music/player_clock.h"
#include "music/player_start.h"
#include "platform/keyboard_port.h"
#include "platform/run_end.h"
#include "platform/vga_port.h"
#include "show/composition.h"
#include "show/exit_transition.h"
#include "show/intro.h"
#include "show/menu.h"

#include <algorithm>

namespace md::show {

// One clock call per retrace, as in the intro and menu loops, keeps the tempo steady through a
// flash.
void ShowFrame::frame() {
    platform::wait_retrace(show_.ports.vga);
    music::player_clock_frame(show_.player);
}

// The content is held by reference and has to outlive the Show. Pictures and palettes that get
// changed are copied in the body, so the shared resource set stays as it was.
Show::Show(Ports ports_in, const ShowContent& content_in)
    : ports(ports_in), content(content_in), scroller(gfx::make_scroller(content_in.scroll_image)),
      top_sprite(gfx::sprite_from_bytes(content_in.top_sprite)),
      right_sprite(gfx::sprite_from_bytes(content_in.right_sprite)),
      banner_sprite(gfx::sprite_from_bytes(content_in.banner_sprite)),
      left_arrow(gfx::sprite_from_bytes(content_in.left_arrow_sprite)),
      right_arrow(gfx::sprite_from_bytes(content_in.right_arrow_sprite)),
      rising_sprites{gfx::sprite_from_bytes(content_in.rising_sprites[0]),
                     gfx::sprite_from_bytes(content_in.rising_sprites[1]),
                     gfx::sprite_from_bytes(content_in.rising_sprites[2]),
                     gfx::sprite_from_bytes(content_in.rising_sprites[3])},
      text_font{content_in.glyph_map, content_in.text_font},
      scroll_font{content_in.glyph_map, content_in.scroll_font}, player{&ports_in.opl} {
    std::copy(content.menu_picture.begin(), content.menu_picture.end(), menu_picture.begin());
    std::copy(content.end_picture.begin(), content.end_picture.end(), end_picture.begin());
    // The palette and glow ramp are copied as stored, stray top bits included; start_up masks them
    // before the first fade reads them.
    std::copy(content.menu_palette.begin(), content.menu_palette.end(),
              palettes.menu_palette.begin());
    std::copy(content.glow_ramp.begin(), content.glow_ramp.end(), palettes.glow_ramp.begin());
    for (int i = 0; i < res::TUNE_COUNT; ++i) music::bind_tune(tunes[i], content.tune_modules[i]);
}

void start_up(Show& show) {
    platform::VgaPort& vga = show.ports.vga;
    draw_slogan(show, choose_slogan(show));
    vga.set_graphics_mode();
    // With every entry black, the picture presented at the end of start-up stays invisible until
    // the intro fades it in.
    vga.set_dac_entries(0, show.content.start_palette.data(), gfx::PALETTE_BYTES);
    // Keeps the low six bits of each component, so the stored 64, 64, 64 of entry 255 becomes
    // black.
    gfx::mask_stored_palettes(show.palettes);
    gfx::build_sine_table(show.sine_table);
    gfx::init_rising_objects(show.rising, show.content.random_x);
    compose_menu_picture(show);
    // The copy must follow the composition: later erasing takes its pixels from menu_picture, so
    // the two have to start out equal or sprites would leave patches without titles.
    show.back_buffer = show.menu_picture;
    music::start_tune(show.player, show.tunes[0], show.content.tick_rate_pairs[0]);
    gfx::present_frame(vga, show.back_buffer);
}

void run_show(Show& show) {
    start_up(show);
    run_intro(show);
    gfx::white_flash(show.palettes, show.ports.vga, show.frame_step);
    // All the work is in the condition; the loop ends on the frame after the exit fade completes.
    while (menu_frame(show)) {
    }
    run_end_picture(show);
}

void quit_show(Show& show) {
    // The player stops first, since no further clock calls will come to end notes that are still
    // sounding. Text mode must be back before the sign-off is printed.
    music::player_stop(show.player);
    show.ports.vga.set_text_mode();
    show.ports.dos.print_text(show.content.sign_off);
    show.ports.dos.exit_program();
    throw platform::ProgramExit{}; // not reached: exit_program does not return
}

RunEnd run_to_exit(Show& show) {
    try {
        // Two levels are needed because quit_show leaves by throwing ProgramExit when exit_program
        // does. Thrown inside the QuitRequested handler, it would pass by the other handlers of
        // the same try, so an outer one catches it. No return follows, as run_show and quit_show
        // never return normally.
        try {
            run_show(show);
        } catch (const platform::QuitRequested&) {
            quit_show(show);
        }
    } catch (const platform::ProgramExit&) {
        return RunEnd::Quit;
    } catch (const platform::FrameLimitReached&) {
        return RunEnd::FrameLimit;
    }
}

} // namespace md::show
