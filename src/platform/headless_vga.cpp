// Virtual retrace clock. Each phase (display, retrace) is reported to one poll as it is; the next
// poll that sees the same phase again would be spinning, so virtual time jumps to the following
// edge after answering it. wait_retrace therefore returns at the end of the retrace it was called
// in, or at the end of the next one when called during the display period.
#include "platform/headless_vga.h"

namespace md::platform {

bool HeadlessVga::in_vertical_retrace() {
    const bool answer = in_retrace_;
    if (!phase_seen_) {
        phase_seen_ = true;
        return answer;
    }
    // A repeated poll: cross the next edge now.
    phase_seen_ = false;
    in_retrace_ = !in_retrace_;
    if (in_retrace_) {
        check_frame_limit();
        begin_retrace();
    }
    return answer;
}

} // namespace md::platform
