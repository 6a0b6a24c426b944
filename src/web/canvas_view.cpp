// Palette to RGBA and the frame hash.
#include "web/canvas_view.h"

#include "platform/video_state.h"
#include "web/page_bridge.h"

namespace md::web {

std::uint32_t frame_hash(const platform::VideoState& video) {
    std::uint32_t h = 2166136261u;
    // The unsigned product wraps modulo 2^32, as the hash requires.
    for (const std::uint8_t b : video.screen) h = (h ^ b) * 16777619u;
    for (const std::uint8_t b : video.dac) h = (h ^ b) * 16777619u;
    return h;
}

void CanvasView::retrace_begins(std::uint32_t frame, const platform::VideoState& video) {
    // In text mode nothing is presented, so the page gets no picture or hash for that frame.
    if (!video.graphics_mode) return;
    // The palette is converted once per frame, which leaves each pixel a four-byte copy. Alpha is
    // 255, fully opaque.
    std::array<std::uint8_t, 256 * 4> colours{};
    for (int i = 0; i < 256; ++i) {
        colours[i * 4] = platform::dac_to_8bit(video.dac[i * 3]);
        colours[i * 4 + 1] = platform::dac_to_8bit(video.dac[i * 3 + 1]);
        colours[i * 4 + 2] = platform::dac_to_8bit(video.dac[i * 3 + 2]);
        colours[i * 4 + 3] = 255;
    }
    std::uint8_t* out = rgba_.data();
    for (const std::uint8_t index : video.screen) {
        const std::uint8_t* c = colours.data() + index * 4;
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
        out[3] = c[3];
        out += 4;
    }
    // rgba_ is overwritten at the next graphics frame, so the page must use the pixels during this
    // call.
    page_present(frame, frame_hash(video), rgba_.data());
}

} // namespace md::web
