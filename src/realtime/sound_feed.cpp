// The feed's targets follow from the device: one frame, one device read and a margin of lead; the
// top-ups and catch-ups are decided once per frame, after the frame's sound is in.
#include "realtime/sound_feed.h"

#include "realtime/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace md::realtime {

SoundFeed::SoundFeed(SoundQueue& queue, double rate, std::size_t device_read)
    : queue_(queue), rate_(rate),
      target_s_(FRAME_NS / 1e9 + static_cast<double>(device_read) / rate + SOUND_MARGIN_S),
      limit_samples_(static_cast<std::size_t>((target_s_ + SOUND_LEAD_LIMIT_S) * rate)) {}

void SoundFeed::write_samples(const std::int16_t* samples, std::size_t count) {
    const std::size_t queued = queue_.queued();
    const std::size_t room = queued < limit_samples_ ? limit_samples_ - queued : 0;
    const std::size_t n = queue_.write(samples, std::min(count, room));
    stats_.written += n;
    stats_.dropped += count - n;
}

double SoundFeed::lead_at(std::int64_t now_ns) const {
    return sound_lead_seconds(queue_.queued(), queue_.last_read_count(),
                              now_ns - queue_.last_read_ns(), rate_);
}

double SoundFeed::frame_done(std::int64_t retrace_ns, std::int64_t now_ns) {
    const double since_retrace =
        static_cast<double>(std::max<std::int64_t>(now_ns - retrace_ns, 0)) / 1e9;
    double lead = lead_at(now_ns) + since_retrace;
    // Less than a frame and a device read ahead: a read before the next frame would find too
    // little. Better one gap now than a run of short ones.
    if (lead < target_s_ - SOUND_MARGIN_S) {
        const auto pad = static_cast<std::size_t>(std::lround((target_s_ - lead) * rate_));
        queue_.write_silence(pad);
        if (stats_.frames != 0) stats_.padded += pad; // the first frame's is the start-up fill
        lead = target_s_;
    } else if (lead > target_s_ + SOUND_SKIP_ABOVE_S) {
        const auto skip = static_cast<std::size_t>(std::lround((lead - target_s_) * rate_));
        queue_.skip(skip); // at the device's next read
        lead = target_s_;
    }
    if (stats_.frames++ != 0) {
        stats_.lead_min_s = std::min(stats_.lead_min_s, lead);
        stats_.lead_max_s = std::max(stats_.lead_max_s, lead);
    }
    return lead;
}

} // namespace md::realtime
