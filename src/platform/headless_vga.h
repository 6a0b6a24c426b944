// The adapter on a virtual 70 Hz clock: no window, no waiting. A poll of in_vertical_retrace that
// would have to wait moves virtual time to the next edge at once, so a run is as fast as the
// machine. At the edge into each retrace the frame observers are told, in the order attached.
#pragma once

#include "platform/frame_observer.h"
#include "platform/run_end.h"
#include "platform/vga_port.h"
#include "platform/video_state.h"

#include <cstdint>
#include <vector>

namespace md::platform {

class HeadlessVga : public VgaPort, public FrameSource {
  public:
    // frame_limit: the number of frames the run may have; 0 means no limit.
    explicit HeadlessVga(std::uint32_t frame_limit = 0) : frame_limit_(frame_limit) {}

    void set_graphics_mode() override { video_.graphics_mode = true; }
    void set_text_mode() override { video_.graphics_mode = false; }
    void set_dac_entries(std::uint8_t first, const std::uint8_t* bytes, std::size_t count) override;
    void write_dac_bytes(const std::uint8_t* bytes, std::size_t count) override;
    bool in_vertical_retrace() override;
    std::uint8_t* screen() override { return video_.screen.data(); }

    void attach(FrameObserver& observer) override { observers_.push_back(&observer); }
    const VideoState& video() const { return video_; }
    // Retraces begun so far (the number of the current or last frame).
    std::uint32_t frame() const { return frame_; }

  private:
    VideoState video_;
    std::vector<FrameObserver*> observers_;
    std::uint32_t frame_limit_;
    std::uint32_t frame_ = 0;
    bool in_retrace_ = false;
    bool phase_seen_ = false; // the current phase has been reported to one poll already
};

} // namespace md::platform
