// FrameObserver: the one observation point of a run. When a vertical retrace begins, the platform
// tells each observer: the frame is captured (window, PNG), the chip renders the rest of that
// frame's samples, the trace writes the frame, scripted keys for the frame are applied.
#pragma once

#include <cstdint>

namespace md::platform {

struct VideoState;

class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    // Frame `frame` (1, 2, ...) has begun; `video` is the screen and DAC as they stand now.
    virtual void retrace_begins(std::uint32_t frame, const VideoState& video) = 0;
};

} // namespace md::platform
