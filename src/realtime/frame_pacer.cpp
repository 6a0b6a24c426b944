// The frame schedule and its correction from the sound lead: a proportional-integral control on
// the smoothed lead. The proportional part answers changes within a second or so; the integral
// part learns the device clock's lasting error, so the lead settles on the target itself.
#include "realtime/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace md::realtime {

void pacer_start(FramePacer& pacer, std::int64_t now_ns, double target_lead_s) {
    pacer = FramePacer{};
    pacer.next_retrace_ns = now_ns;
    pacer.target_lead_s = target_lead_s;
}

void pacer_retrace_begun(FramePacer& pacer, std::int64_t now_ns, std::optional<double> lead_s) {
    if (lead_s) {
        if (!pacer.lead_known) {
            pacer.lead_s = *lead_s;
            pacer.lead_known = true;
        } else {
            pacer.lead_s += (*lead_s - pacer.lead_s) * LEAD_SMOOTHING;
        }
        const double error = pacer.lead_s - pacer.target_lead_s;
        // Only errors within what the proportional part can answer teach the lasting part: a
        // larger one is a start-up or a stall, which the sound feed repairs at once.
        if (std::abs(error) < SETTLING_WINDOW_S) {
            pacer.settled_stretch =
                std::clamp(pacer.settled_stretch + STRETCH_GROWTH * error * FRAME_NS / 1e9,
                           -MAX_STRETCH, MAX_STRETCH);
        }
        pacer.stretch = std::clamp(pacer.settled_stretch + STRETCH_PER_SECOND * error, -MAX_STRETCH,
                                   MAX_STRETCH);
    }
    const double period = FRAME_NS * (1.0 + pacer.stretch) + pacer.carry_ns;
    const double whole = std::floor(period);
    pacer.carry_ns = period - whole;
    pacer.next_retrace_ns += static_cast<std::int64_t>(whole);
    if (static_cast<double>(now_ns - pacer.next_retrace_ns) > STALL_FRAMES * FRAME_NS) {
        // Far behind (the machine stalled): start again from now rather than rush to catch up.
        pacer.next_retrace_ns = now_ns + static_cast<std::int64_t>(FRAME_NS);
        pacer.carry_ns = 0;
        ++pacer.restarts;
    }
}

} // namespace md::realtime
