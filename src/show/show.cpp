// Start-up and phase order. The phases themselves live in their own files.
#include "show/show.h"

#include "music/player_clock.h"
#include "show/program_frame.h"

#include <array>

namespace md {
namespace {

// Interim sign-off until the resource set provides SIGN_OFF: LF, the line, LF, CR, '$'.
constexpr char SIGN_OFF_INTERIM[] = "\nmusicdisk signing off.\n\r$";

} // namespace

void run_show(Show& show) {
    Ports& p = show.ports;
    p.vga.set_graphics_mode();
    static constexpr std::array<std::uint8_t, DAC_BYTES> START_PALETTE{};
    p.vga.set_dac_entries(0, START_PALETTE.data(), START_PALETTE.size());
    for (;;) {
        wait_retrace(p.vga);
        if (escape_held(p.keyboard)) quit_show(show);
    }
}

void quit_show(Show& show) {
    Ports& p = show.ports;
    player_stop(show.player);
    p.vga.set_text_mode();
    p.dos.print_text(SIGN_OFF_INTERIM);
    p.dos.exit_program();
    throw ProgramExit{}; // not reached: exit_program does not return
}

} // namespace md
