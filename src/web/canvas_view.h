// The picture on the page: at each retrace the Screen through the DAC as 320x200 RGBA, handed to
// the page for one putImageData, with the frame's Screen/DAC hash for the test hook. The page does
// the scaling; nothing here knows the canvas size.
#pragma once

#include "platform/frame_observer.h"
#include "platform/vga_port.h"

#include <array>
#include <cstdint>

namespace md::web {

struct VideoState;

// FNV-1a (32 bits) over the 64,000 Screen bytes, then the 768 DAC bytes (6-bit values): the hash
// the browser tests compare with the native run's frames.
std::uint32_t frame_hash(const platform::VideoState& video);

class CanvasView : public platform::FrameObserver {
  public:
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

  private:
    std::array<std::uint8_t, platform::SCREEN_BYTES * 4> rgba_{};
};

} // namespace md::web
