// Real-time retrace clock. Each phase (display, retrace) is reported to at least one poll, even a
// retrace that the observers' work outlasted; a poll that finds the phase already reported and
// its end still ahead sleeps until that end, like the virtual clock's repeated poll that crosses
// the edge. An edge whose time has passed while the show was busy is crossed by the next poll at
// once, so a slow frame meets the retrace it overran and the schedule keeps its 70 Hz average.
#include "realtime/realtime_vga.h"

#include "platform/run_end.h"
#include "realtime/sound_feed.h"

#include <chrono>
#include <optional>
#include <thread>

namespace md::realtime {

std::int64_t SteadyFrameClock::now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyFrameClock::sleep_until(std::int64_t ns) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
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

bool RealtimeVga::in_vertical_retrace() {
    const std::int64_t now = clock_.now_ns();
    if (!started_) {
        pacer_start(pacer_, now, feed_ ? feed_->target_lead_s() : 0.0);
        started_ = true;
    }
    if (!phase_seen_) {
        // A phase is reported to one poll at least, however short it was.
        phase_seen_ = true;
        return in_retrace_;
    }
    const std::int64_t edge = in_retrace_ ? retrace_end_ns_ : pacer_.next_retrace_ns;
    if (now >= edge) {
        // The edge passed while the show was busy: the poll finds the new phase.
        cross_edge(now);
        phase_seen_ = true;
        return in_retrace_;
    }
    // A repeated poll would spin: it sleeps through the rest of the phase and answers for the
    // phase it began in; the next poll finds the new one.
    const bool answer = in_retrace_;
    clock_.sleep_until(edge);
    cross_edge(clock_.now_ns());
    phase_seen_ = false;
    return answer;
}

void RealtimeVga::cross_edge(std::int64_t now_ns) {
    if (in_retrace_) {
        in_retrace_ = false;
        return;
    }
    check_frame_limit();
    // The retrace ends on time even when it was noticed late: a poll after that finds the display.
    retrace_end_ns_ = pacer_.next_retrace_ns + RETRACE_NS;
    in_retrace_ = true;
    if (frame() == 0) first_retrace_ns_ = now_ns;
    last_retrace_ns_ = now_ns;
    begin_retrace();
    // The lead is read once the observers have handed over the frame's sound.
    std::optional<double> lead;
    if (feed_) lead = feed_->frame_done(now_ns, clock_.now_ns());
    pacer_retrace_begun(pacer_, now_ns, lead);
}

} // namespace md::realtime
