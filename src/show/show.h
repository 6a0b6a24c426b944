// The whole show: start-up, the phases in their fixed order, and quit_show, the single way out.
// A front end builds the ports, makes a Show and calls run_show, which ends through exit_program.
#pragma once

#include "show/show_state.h"

namespace md {

struct Show {
    Ports ports;
    ShowState state;
};

// Start-up, then the phases; ends by quit_show, so it never returns normally.
[[noreturn]] void run_show(Show& show);

// Silences the chip, back to text mode, prints the sign-off and ends the program.
[[noreturn]] void quit_show(Show& show);

} // namespace md
