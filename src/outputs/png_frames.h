// Writes the screen as one 8-bit indexed PNG per retrace: DIR/frame-NNNNNN.png, the Screen as it
// stands when the N-th retrace begins, with PLTE = the DAC at that moment (6-bit components
// expanded as (v << 2) | (v >> 4)).
#pragma once

#include "outputs/output_error.h"
#include "platform/frame_observer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace md::platform {
struct VideoState;
}

namespace md::outputs {

class PngFrames : public platform::FrameObserver {
  public:
    // Frames first..last (inclusive) go to `dir`, which is created if missing.
    PngFrames(std::string dir, std::uint32_t first, std::uint32_t last);
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

  private:
    std::string dir_;
    std::uint32_t first_, last_;
    std::vector<unsigned char> bytes_; // the frame's PNG, kept for the next one's storage
};

} // namespace md::outputs
