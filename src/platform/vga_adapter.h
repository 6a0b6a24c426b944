// What every VGA adapter of a run keeps the same way, whatever its clock: the screen and the DAC
// as the show set them, the frame observers, and the frame count with its limit. An adapter adds
// its own clock (in_vertical_retrace) and display modes; this part neither waits nor draws.
#pragma once

#include "platform/frame_observer.h"
#include "platform/vga_port.h"
#include "platform/video_state.h"

#include <cstdint>
#include <vector>

namespace md::platform {

class VgaAdapter : public VgaPort, public FrameSource {
  public:
    // frame_limit: the number of frames the run may have (FrameLimitReached after it); 0: none.
    explicit VgaAdapter(std::uint32_t frame_limit) : frame_limit_(frame_limit) {}

    void set_dac_entries(std::uint8_t first, const std::uint8_t* bytes, std::size_t count) override;
    void write_dac_bytes(const std::uint8_t* bytes, std::size_t count) override;
    std::uint8_t* screen() override { return video_.screen.data(); }
    void attach(FrameObserver& observer) override { observers_.push_back(&observer); }

    const VideoState& video() const { return video_; }
    // Retraces begun so far (the number of the current or last frame).
    std::uint32_t frame() const { return frame_; }

  protected:
    // Throws FrameLimitReached when the run has had all its frames.
    void check_frame_limit() const;
    // The edge into the next retrace: the count moves on and the observers are told, in the
    // order attached.
    void begin_retrace();

    VideoState video_;

  private:
    std::vector<FrameObserver*> observers_;
    std::uint32_t frame_limit_;
    std::uint32_t frame_ = 0;
};

} // namespace md::platform
