/*
 * Writes DAC data into the video state that is handed to the observers at each retrace.
 */
#include "platform/vga_adapter.h"

#include "platform/run_end.h"

namespace md::platform {

void VgaAdapter::set_dac_entries(std::uint8_t first, const std::uint8_t* bytes, std::size_t count) {
    dac_set_index(video_, first);
    dac_write(video_, bytes, count);
}

void VgaAdapter::write_dac_bytes(const std::uint8_t* bytes, std::size_t count) {
    dac_write(video_, bytes, count);
}

void VgaAdapter::check_frame_limit() const {
    // Tested before begin_retrace counts: with a limit of 3, the fourth edge throws while frame_
    // is still 3.
    if (frame_limit_ != 0 && frame_ == frame_limit_) throw FrameLimitReached{frame_};
}

void VgaAdapter::begin_retrace() {
    ++frame_;
    for (FrameObserver* o : observers_) o->retrace_begins(frame_, video_);
}

} // namespace md::platform
