/*
 * Polls the retrace flag to pace frames and compares the last scan code with Escape's.
 */
#include "show/program_frame.h"

namespace md::show {

void wait_retrace(platform::VgaPort& vga) {
    while (!vga.in_vertical_retrace()) {
    }
    while (vga.in_vertical_retrace()) {
    }
}

bool escape_held(platform::KeyboardPort& keyboard) {
    return keyboard.last_scan_code() == platform::SCAN_ESCAPE;
}

} // namespace md::show
