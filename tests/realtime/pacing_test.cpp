// The frames following a simulated sound device: a device that reads 10 ms at a time on its own
// clock, a little fast or slow against the steady clock, and the frame loop handing over one
// frame of samples at each retrace. Hours of frames run in well under a second.
#include "realtime/frame_pacer.h"
#include "realtime/sound_feed.h"
#include "realtime/sound_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace md::realtime {
namespace {

constexpr double RATE = 48000;
constexpr std::size_t DEVICE_READ = 480;
constexpr std::int64_t SECOND = 1'000'000'000;

struct Run {
    double device_ppm = 0; // the device's clock error against the steady clock
    double seconds = 600;  // simulated length
    std::int64_t device_stall_at = -1, device_stall_ns = 0; // the device stops reading a while
    std::int64_t loop_stall_at = -1, loop_stall_ns = 0;     // the frame loop stops a while
    std::int64_t device_starts_ns = 0; // the device's first read (a sound server takes a while)
    std::int64_t work_ns = 0; // the most the frame's observers take after handing over the sound
};

struct Outcome {
    std::uint64_t frames = 0;
    double fps_late = 0;                  // frames a second over the second half
    double lead_min = 1e9, lead_max = 0;  // after the first ten seconds
    double lead_early = 0, lead_late = 0; // mean lead over the 2nd and the last minute
    std::uint64_t missing = 0, missing_after_first_gap = 0, skipped = 0;
    SoundFeedStats stats;
    FramePacer pacer;
    double target = 0;
};

Outcome simulate(const Run& run) {
    SoundQueue queue;
    std::vector<std::int16_t> block(2048, 0), read_buf(DEVICE_READ);
    const std::uint64_t missing_before = 0;

    SoundFeed feed(queue, RATE, DEVICE_READ);
    FramePacer pacer;
    pacer_start(pacer, 0, feed.target_lead_s());
    const double read_ns = DEVICE_READ / (RATE * (1 + run.device_ppm * 1e-6)) * 1e9;
    double next_read = static_cast<double>(run.device_starts_ns);
    double owed = 0; // device-rate samples per frame: 685.714..., the fraction carried
    std::uint32_t jitter = 12345;
    const std::int64_t end = static_cast<std::int64_t>(run.seconds * SECOND);
    Outcome out;
    std::int64_t half_first = -1;
    std::uint64_t half_frames = 0;
    double early_sum = 0, late_sum = 0;
    int early_n = 0, late_n = 0;
    bool loop_stalled = false;
    std::uint64_t missing_at_gap = 0;

    const auto device_reads_until = [&](std::int64_t now) {
        while (next_read <= static_cast<double>(now)) {
            const auto t = static_cast<std::int64_t>(next_read);
            queue.read(read_buf.data(), DEVICE_READ, t);
            next_read += read_ns;
            if (run.device_stall_at >= 0 && t < run.device_stall_at &&
                next_read >= static_cast<double>(run.device_stall_at)) {
                next_read += static_cast<double>(run.device_stall_ns);
            }
        }
    };
    while (pacer.next_retrace_ns < end) {
        jitter = jitter * 1103515245u + 12345u;
        std::int64_t now = pacer.next_retrace_ns + (jitter >> 16) % 300'000; // waking up late
        if (!loop_stalled && run.loop_stall_at >= 0 && now >= run.loop_stall_at) {
            loop_stalled = true;
            now += run.loop_stall_ns;
        }
        device_reads_until(now);
        owed += RATE / 70.0; // the chip's frame, resampled: 685.714... samples, the rest carried
        const auto n = static_cast<std::size_t>(owed);
        owed -= static_cast<double>(n);
        feed.write_samples(block.data(), n);
        // Then the window draws, which takes its time, while the device goes on reading.
        jitter = jitter * 1103515245u + 12345u;
        const std::int64_t done =
            now + (run.work_ns ? static_cast<std::int64_t>((jitter >> 8) % run.work_ns) : 0);
        device_reads_until(done);
        const double lead = feed.frame_done(now, done);
        pacer_retrace_begun(pacer, now, lead);
        ++out.frames;

        if (now > 10 * SECOND) {
            out.lead_min = std::min(out.lead_min, lead);
            out.lead_max = std::max(out.lead_max, lead);
        }
        if (now >= 60 * SECOND && now < 120 * SECOND) early_sum += lead, ++early_n;
        if (now >= end - 60 * SECOND) late_sum += lead, ++late_n;
        if (now >= end / 2) {
            if (half_first < 0) half_first = now;
            ++half_frames;
        }
        if (missing_at_gap == 0 && queue.missing() > missing_before) {
            missing_at_gap = queue.missing();
        }
    }
    out.fps_late = static_cast<double>(half_frames) * 1e9 /
                   static_cast<double>(pacer.next_retrace_ns - half_first);
    out.lead_early = early_sum / std::max(early_n, 1);
    out.lead_late = late_sum / std::max(late_n, 1);
    out.missing = queue.missing() - missing_before;
    out.missing_after_first_gap = missing_at_gap ? queue.missing() - missing_at_gap : 0;
    out.stats = feed.stats();
    out.skipped = queue.skipped();
    out.target = feed.target_lead_s();
    out.pacer = pacer;
    return out;
}

TEST(Pacing, FramesFollowTheDeviceClockWithoutUnderrunsOrDrift) {
    // A real device is within a few hundred ppm of the steady clock; SDL's dummy driver here
    // reads about 0.9% slow.
    for (const double ppm : {0.0, -300.0, 300.0, 2000.0, -9000.0}) {
        SCOPED_TRACE(ppm);
        const Outcome o = simulate({.device_ppm = ppm, .seconds = 900, .work_ns = 6'000'000});
        EXPECT_EQ(o.missing, 0u) << "the device never ran dry";
        EXPECT_EQ(o.stats.padded, 0u);
        EXPECT_EQ(o.stats.dropped, 0u);
        EXPECT_EQ(o.skipped, 0u);
        EXPECT_NEAR(o.fps_late, 70.0 * (1 + ppm * 1e-6), 70.0 * 20e-6);
        EXPECT_NEAR(o.lead_late, o.target, 0.001) << "the lead settles at the target";
        EXPECT_NEAR(o.lead_late, o.lead_early, 0.0005) << "sound and picture do not drift";
        EXPECT_GT(o.lead_min, DEVICE_READ / RATE) << "a device read always finds its samples";
        EXPECT_LT(o.lead_max, 0.050) << "latency from a frame's writes stays under 50 ms";
    }
}

TEST(Pacing, AnOffDeviceBeyondTheCorrectionKeepsTheFrameRateWithinOnePercent) {
    for (const double ppm : {30000.0, -30000.0}) {
        SCOPED_TRACE(ppm);
        const Outcome o = simulate({.device_ppm = ppm, .seconds = 120});
        EXPECT_LE(o.fps_late, 70.0 / (1 - MAX_STRETCH) + 0.001);
        EXPECT_GE(o.fps_late, 70.0 / (1 + MAX_STRETCH) - 0.001);
        EXPECT_GT(std::abs(o.fps_late - 70.0), 70.0 * MAX_STRETCH / 2) << "as far as it goes";
        if (ppm > 0) {
            EXPECT_GT(o.stats.padded, 0u) << "a fast device is topped up with silence";
        } else {
            EXPECT_GT(o.skipped, 0u) << "a slow device has sound passed over";
        }
        EXPECT_LT(o.lead_max, 0.050) << "the latency stays bounded";
    }
}

TEST(Pacing, AStalledFrameLoopLeavesOneGapAndRestartsTheSchedule) {
    const Outcome o =
        simulate({.seconds = 60, .loop_stall_at = 20 * SECOND, .loop_stall_ns = SECOND / 5});
    EXPECT_EQ(o.pacer.restarts, 1u) << "no burst of frames to catch up";
    EXPECT_GT(o.missing, 0u) << "the device ran dry during the stall";
    EXPECT_EQ(o.missing_after_first_gap, 0u) << "the first frame after it tops the queue up";
    EXPECT_GT(o.stats.padded, 0u);
    EXPECT_NEAR(o.fps_late, 70.0, 0.01);
}

TEST(Pacing, ADeviceThatStartsLateIsCaughtUpWithOnceAndThenFollowed) {
    // A sound server may take a second before it reads the first samples.
    const Outcome o = simulate({.device_ppm = 200,
                                .seconds = 180,
                                .device_starts_ns = SECOND * 6 / 5,
                                .work_ns = 6'000'000});
    EXPECT_GT(o.skipped, 0u) << "the backlog from before the start is passed over";
    EXPECT_LT(o.skipped, static_cast<std::uint64_t>(RATE * 1.3));
    EXPECT_EQ(o.missing, 0u);
    EXPECT_EQ(o.stats.padded, 0u);
    EXPECT_GT(o.lead_min, DEVICE_READ / RATE) << "after the first ten seconds";
    EXPECT_NEAR(o.lead_late, o.target, 0.001);
    EXPECT_NEAR(o.fps_late, 70.0 * (1 + 200e-6), 70.0 * 20e-6);
}

TEST(Pacing, AStalledDeviceHasItsBacklogDroppedSoLatencyStaysBounded) {
    const Outcome o =
        simulate({.seconds = 180, .device_stall_at = 20 * SECOND, .device_stall_ns = SECOND / 2});
    EXPECT_GT(o.stats.dropped + o.skipped, 0u);
    EXPECT_LT(o.lead_max, 0.050) << "the backlog is passed over when the device resumes";
    EXPECT_NEAR(o.lead_late, o.lead_early, 0.001) << "and the lead returns to its target";
    EXPECT_EQ(o.pacer.restarts, 0u);
}

} // namespace
} // namespace md::realtime
