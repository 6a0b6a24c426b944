// Virtual retrace clock. Each phase (display, retrace) is reported to one poll as it is; the next
// poll that sees the same phase again would be spinning, so virtual time jumps to the following
// edge after answering it. wait_retrace therefore returns at the end of the retrace it was called
// in, or at the end of the next one when called during the display period.
#include "platform/headless_vga.h"

namespace md::platform {

void HeadlessVga::set_dac_entries(std::uint8_t first, const std::uint8_t* bytes,
                                  std::size_t count) {
    dac_set_index(video_, first);
    dac_write(video_, bytes, count);
}

void HeadlessVga::write_dac_bytes(const std::uint8_t* bytes, std::size_t count) {
    dac_write(video_, bytes, count);
}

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
        if (frame_limit_ != 0 && frame_ == frame_limit_) throw FrameLimitReached{frame_};
        ++frame_;
        for (FrameObserver* o : observers_) o->retrace_begins(frame_, video_);
    }
    return answer;
}

} // namespace md::platform
