// The frame loop's side of the sound device: it takes each frame's samples at the device rate,
// keeps the queue near its target lead and tells the pacer how far the sound runs ahead. A queue
// too low to last until the next frame is topped up with silence at once, and one far above its
// target (the device started late or stalled) has its oldest sound passed over: one gap instead
// of many small ones, and a latency that stays bounded. Sound beyond SOUND_LEAD_LIMIT_S past the
// target is dropped as it comes. Device-free: the device (or a test) reads the SoundQueue.
#pragma once

#include "platform/audio_sink.h"
#include "realtime/sound_queue.h"

#include <cstddef>
#include <cstdint>

namespace md::realtime {

inline constexpr double SOUND_MARGIN_S = 0.005;     // slack beyond one frame and one device read
inline constexpr double SOUND_SKIP_ABOVE_S = 0.015; // this far above the target, catch up at once
inline constexpr double SOUND_LEAD_LIMIT_S = 0.050; // sound kept beyond the target at most

struct SoundFeedStats {
    std::uint64_t frames = 0;
    std::uint64_t written = 0; // samples queued from the chip
    std::uint64_t padded = 0;  // samples of silence added after a stall (not the start-up fill)
    std::uint64_t dropped = 0; // samples dropped because the device fell behind
    double lead_min_s = 1e9, lead_max_s = 0; // lead seen at the end of each frame after the first
};

class SoundFeed : public platform::SampleSink {
  public:
    // `rate`: the device's samples a second; `device_read`: the samples it takes at each read.
    SoundFeed(SoundQueue& queue, double rate, std::size_t device_read);

    void write_samples(const std::int16_t* samples, std::size_t count) override;
    // The frame's samples are all in (at `now_ns`) for the retrace that began at `retrace_ns`:
    // tops up a queue that would not last until the next frame, catches up with a device far
    // behind, and returns the seconds of sound that were unplayed when the retrace began (so the
    // time the frame's observers took does not count).
    double frame_done(std::int64_t retrace_ns, std::int64_t now_ns);

    // A frame, one device read and a margin: the least lead that never runs dry between frames.
    double target_lead_s() const { return target_s_; }
    double rate() const { return rate_; }
    const SoundFeedStats& stats() const { return stats_; }
    std::uint64_t missing() const { return queue_.missing(); }
    std::uint64_t skipped() const { return queue_.skipped(); }

  private:
    double lead_at(std::int64_t now_ns) const;

    SoundQueue& queue_;
    double rate_;
    double target_s_;
    std::size_t limit_samples_;
    SoundFeedStats stats_;
};

} // namespace md::realtime
