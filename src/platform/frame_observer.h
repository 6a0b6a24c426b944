// FrameObserver: the one observation point of a run. When a vertical retrace begins, the platform
// tells each observer: the frame is captured (window, PNG), the chip renders the rest of that
// frame's samples, the trace writes the frame, scripted keys for the frame are applied. An observer
// may end the run by throwing one of the exceptions of run_end.h (or OutputError, when a file it
// writes fails); the exception leaves through the show's poll of the retrace.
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

// What tells frame observers: the adapters a run's frames come from.
class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // Observers are told in the order attached; each must outlive the source's run.
    virtual void attach(FrameObserver& observer) = 0;
};

} // namespace md::platform
