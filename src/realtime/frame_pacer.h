// When each retrace begins in real time: every 1/70 s of the steady clock, each period stretched
// or shortened by at most 1% so that the sound queued ahead of the device stays at its target
// (the frames follow the sound device's clock, as far as 1% takes them). Arithmetic on nanosecond
// times only: it neither reads a clock nor sleeps.
#pragma once

#include "platform/vga_port.h"

#include <cstdint>
#include <optional>

namespace md::realtime {

inline constexpr double FRAME_NS = 1e9 / platform::FRAMES_PER_SECOND; // one display frame
inline constexpr double MAX_STRETCH = 0.01;        // the most a period is stretched or shortened
inline constexpr double STRETCH_PER_SECOND = 1.0;  // stretch per second of lead above the target
inline constexpr double STRETCH_GROWTH = 0.1;      // and the rate it grows at while the error stays
inline constexpr double SETTLING_WINDOW_S = 0.012; // errors the lasting part learns from, at most
inline constexpr double LEAD_SMOOTHING = 1.0 / 32; // share of each new lead reading in the average
inline constexpr int STALL_FRAMES = 3; // this far behind, the schedule restarts from now

struct FramePacer {
    std::int64_t next_retrace_ns = 0; // when the next retrace begins
    double carry_ns = 0;              // the part of a nanosecond the schedule still owes
    double target_lead_s = 0;         // sound to keep queued ahead of the device
    double lead_s = 0;                // the lead readings, smoothed
    bool lead_known = false;
    double stretch = 0;         // the correction in force, -MAX_STRETCH..MAX_STRETCH
    double settled_stretch = 0; // its lasting part: the device clock's error, as learnt so far
    std::uint32_t restarts = 0; // times the schedule was given up after a stall
};

// The first retrace begins at `now_ns`; the sound (if any) should keep `target_lead_s` queued.
void pacer_start(FramePacer& pacer, std::int64_t now_ns, double target_lead_s);

// A retrace has begun at `now_ns`. `lead_s`: the seconds of sound queued ahead of the device just
// after that frame's samples were handed over, or nothing when there is no sound to follow.
// Moves next_retrace_ns on by one period.
void pacer_retrace_begun(FramePacer& pacer, std::int64_t now_ns, std::optional<double> lead_s);

} // namespace md::realtime
