// The adapter on the real clock: a retrace every 1/70 s (following the sound device's clock when a
// SoundFeed is given), and a poll of in_vertical_retrace that would spin sleeps until the next edge
// instead. At the edge into each retrace the frame observers are told, in the order attached;
// mode switches go to a DisplayModeObserver. It draws nothing and plays nothing itself.
#pragma once

#include "platform/vga_adapter.h"
#include "realtime/frame_pacer.h"

#include <cstdint>
#include <vector>

namespace md::realtime {

class SoundFeed;

// Where time comes from: the steady clock for real runs, a fake one in tests.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    virtual std::int64_t now_ns() = 0;
    virtual void sleep_until(std::int64_t ns) = 0;
};

class SteadyFrameClock : public FrameClock {
  public:
    std::int64_t now_ns() override;
    void sleep_until(std::int64_t ns) override;
};

// Told when the show switches between the graphics mode and the text console (a window shows
// itself or goes away).
class DisplayModeObserver {
  public:
    virtual ~DisplayModeObserver() = default;
    virtual void display_mode_changed(bool graphics) = 0;
};

// The vertical sync of the 70 Hz mode: two lines of 31.47 kHz.
inline constexpr std::int64_t RETRACE_NS = 63'555;

class RealtimeVga : public platform::VgaAdapter {
  public:
    // frame_limit: the number of frames the run may have (FrameLimitReached after it); 0: no limit.
    explicit RealtimeVga(FrameClock& clock, std::uint32_t frame_limit = 0)
        : VgaAdapter(frame_limit), clock_(clock) {}

    void set_graphics_mode() override;
    void set_text_mode() override;
    bool in_vertical_retrace() override;

    using VgaAdapter::attach;
    void attach(DisplayModeObserver& observer) { mode_observers_.push_back(&observer); }
    // Paces the frames by what the device consumes; without it, by the clock alone.
    void follow(SoundFeed& feed) { feed_ = &feed; }

    const FramePacer& pacer() const { return pacer_; }
    // When the first and the latest retrace began (for measuring the frame rate).
    std::int64_t first_retrace_ns() const { return first_retrace_ns_; }
    std::int64_t last_retrace_ns() const { return last_retrace_ns_; }

  private:
    void cross_edge(std::int64_t now_ns);
    void set_mode(bool graphics);

    FrameClock& clock_;
    std::vector<DisplayModeObserver*> mode_observers_;
    SoundFeed* feed_ = nullptr;
    FramePacer pacer_;
    bool started_ = false;
    bool in_retrace_ = false;
    bool phase_seen_ = false; // the current phase has been reported to a poll already
    std::int64_t retrace_end_ns_ = 0;
    std::int64_t first_retrace_ns_ = 0;
    std::int64_t last_retrace_ns_ = 0;
};

} // namespace md::realtime
