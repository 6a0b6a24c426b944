// The whole show: start-up, the phases in their fixed order, and quit_show, the single way out.
// A front end builds the ports, makes a Show and calls run_show, which ends through exit_program.
#pragma once

#include "music/player_state.h"
#include "show/show_state.h"

namespace md {

struct Show {
    explicit Show(Ports p) : ports(p), player{&p.opl} {}

    Ports ports;
    ShowState state;
    Player player;
};

// Start-up, then the phases; ends by quit_show, so it never returns normally.
[[noreturn]] void run_show(Show& show);

// Silences the chip, back to text mode, prints the sign-off and ends the program.
[[noreturn]] void quit_show(Show& show);

} // namespace md
