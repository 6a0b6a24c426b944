// Paces the 70 Hz frames by the audio clock, as the window paces them by its sound device: the
// first frame is shown at once, the second waits for the start gesture, and each later one
// begins when the sound handed over runs less than SOUND_AHEAD_S ahead of what the output has
// played. It waits by handing the browser its turn, never by spinning.
#pragma once

#include "platform/frame_observer.h"
#include "platform/vga_port.h"

#include <cstdint>

namespace md::web {

class PageSound;

inline constexpr double SOUND_AHEAD_S = 0.100;
// This far behind (the tab was hidden, the machine stalled), the stream skips what it missed and
// the frames carry on from now instead of rushing to catch up.
inline constexpr double STALL_S = 3.0 / platform::FRAMES_PER_SECOND;

class AudioClockGate : public platform::FrameObserver {
  public:
    explicit AudioClockGate(PageSound& sound) : sound_(sound) {}
    // Attached first: the frame begins only when its time has come.
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

    std::uint32_t stalls() const { return stalls_; }

  private:
    PageSound& sound_;
    std::uint32_t stalls_ = 0;
};

} // namespace md::web
