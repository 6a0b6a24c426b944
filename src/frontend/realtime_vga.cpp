// Real-time retrace clock. Each phase (display, retrace) is reported to at least one poll; a poll
// that finds the phase already reported and its end still ahead sleeps until that end. An edge
// whose time has passed while the show was busy is crossed by the next poll at once, so a slow
// frame meets the retrace it overran and the schedule keeps its 70 Hz average.
#include "frontend/realtime_vga.h"

#include "frontend/window_sound_feed.h"
#include "platform/headless_vga.h"

#include <chrono>
#include <optional>
#include <thread>

namespace md {

std::int64_t SteadyFrameClock::now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyFrameClock::sleep_until(std::int64_t ns) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

void RealtimeVga::set_mode(bool graphics) {
    video_.graphics_mode = graphics;
    for (DisplayModeObserver* o : mode_observers_) o->display_mode_changed(graphics);
}

void RealtimeVga::set_graphics_mode() {
    set_mode(true);
}

void RealtimeVga::set_text_mode() {
    set_mode(false);
}

void RealtimeVga::set_dac_entries(std::uint8_t first, const std::uint8_t* bytes,
                                  std::size_t count) {
    dac_set_index(video_, first);
    dac_write(video_, bytes, count);
}

void RealtimeVga::write_dac_bytes(const std::uint8_t* bytes, std::size_t count) {
    dac_write(video_, bytes, count);
}

bool RealtimeVga::in_vertical_retrace() {
    std::int64_t now = clock_.now_ns();
    if (!started_) {
        pacer_start(pacer_, now, feed_ ? feed_->target_lead_s() : 0.0);
        started_ = true;
    }
    if (!in_retrace_) {
        if (now < pacer_.next_retrace_ns) {
            if (!phase_seen_) {
                phase_seen_ = true;
                return false;
            }
            clock_.sleep_until(pacer_.next_retrace_ns);
            now = clock_.now_ns();
        }
        begin_retrace(now);
        return true;
    }
    if (now < retrace_end_ns_) {
        if (!phase_seen_) {
            phase_seen_ = true;
            return true;
        }
        clock_.sleep_until(retrace_end_ns_);
    }
    in_retrace_ = false;
    phase_seen_ = true;
    return false;
}

void RealtimeVga::begin_retrace(std::int64_t now_ns) {
    if (frame_limit_ != 0 && frame_ == frame_limit_) throw FrameLimitReached{frame_};
    ++frame_;
    in_retrace_ = true;
    phase_seen_ = true;
    retrace_end_ns_ = now_ns + RETRACE_NS;
    if (frame_ == 1) first_retrace_ns_ = now_ns;
    last_retrace_ns_ = now_ns;
    for (FrameObserver* o : observers_) o->retrace_begins(frame_, video_);
    // The lead is read once the observers have handed over the frame's sound.
    std::optional<double> lead;
    if (feed_) {
        lead = feed_->frame_done(clock_.now_ns());
    }
    pacer_retrace_begun(pacer_, now_ns, lead);
}

} // namespace md
