// DAC bookkeeping shared by every VgaPort implementation.
#include "platform/video_state.h"

namespace md::platform {

// Entry 255 starts at byte 765, so the position stays inside the 768-byte DAC.
void dac_set_index(VideoState& video, std::uint8_t first) {
    video.dac_position = static_cast<std::uint16_t>(first * 3);
}

void dac_write(VideoState& video, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        video.dac[video.dac_position] = bytes[i] & 63;
        // The position outlives the call: a triple split over two writes carries on where it
        // stopped.
        video.dac_position = static_cast<std::uint16_t>((video.dac_position + 1) % DAC_BYTES);
    }
}

} // namespace md::platform
