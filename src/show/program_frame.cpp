#include "show/program_frame.h"

namespace md {

void wait_retrace(VgaPort& vga) {
    while (!vga.in_vertical_retrace()) {
    }
    while (vga.in_vertical_retrace()) {
    }
}

bool escape_held(KeyboardPort& keyboard) {
    return keyboard.last_scan_code() == SCAN_ESCAPE;
}

} // namespace md
