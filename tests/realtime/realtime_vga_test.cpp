// The real-time retrace clock on a fake clock: when retraces begin, that waiting sleeps instead of
// spinning, how late and stalled frames are met, and what observers see.
#include "platform/headless_vga.h"
#include "platform/keyboard_port.h"
#include "platform/vga_port.h"
#include "realtime/realtime_vga.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace md::realtime {
namespace {

// Time moves on by `tick` at each clock read (a spinning wait would show as thousands of reads),
// by sleeping, and by the work the test lets take time.
class FakeClock : public FrameClock {
  public:
    std::int64_t now = 1'000'000'000;
    std::int64_t tick = 0;
    int polls = 0, sleeps = 0;
    std::int64_t now_ns() override {
        // A wait that never ends fails the test instead of hanging it.
        if (++polls > 100'000) throw std::runtime_error("the clock is read without end");
        now += tick;
        return now;
    }
    void sleep_until(std::int64_t ns) override {
        ++sleeps;
        if (ns > now) now = ns;
    }
};

struct FrameLog : platform::FrameObserver {
    explicit FrameLog(FakeClock& c) : clock(c) {}
    FakeClock& clock;
    std::int64_t work_ns = 0; // what the observer's own work costs (drawing a window takes time)
    std::vector<std::uint32_t> frames;
    std::vector<std::int64_t> times;
    std::vector<std::uint8_t> first_pixel, first_red;
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override {
        frames.push_back(frame);
        times.push_back(clock.now);
        first_pixel.push_back(video.screen[0]);
        first_red.push_back(video.dac[0]);
        clock.now += work_ns;
    }
};

constexpr std::int64_t START = 1'000'000'000;

std::int64_t frame_start(int n) { // when retrace n (1, 2, ...) is due on the 70 Hz schedule
    return START + static_cast<std::int64_t>(std::floor((n - 1) * FRAME_NS));
}

TEST(RealtimeVga, RetracesComeEverySeventiethOfASecondAndWaitingSleeps) {
    FakeClock clock;
    clock.tick = 1000;
    RealtimeVga vga(clock);
    FrameLog log(clock);
    vga.attach(log);
    for (int f = 0; f < 700; ++f) {
        const int polls = clock.polls;
        platform::wait_retrace(vga);
        EXPECT_LE(clock.polls - polls, 8)
            << "wait_retrace reads the clock a few times, no spinning";
        clock.now += 3'000'000; // the frame's work
    }
    ASSERT_EQ(log.frames.size(), 700u);
    for (int n = 1; n <= 700; ++n) {
        EXPECT_EQ(log.frames[n - 1], static_cast<std::uint32_t>(n));
        EXPECT_NEAR(static_cast<double>(log.times[n - 1]), static_cast<double>(frame_start(n)),
                    10'000.0)
            << "frame " << n;
    }
    EXPECT_GE(clock.sleeps, 2 * 699) << "into each retrace and out of it by sleeping";
    EXPECT_EQ(vga.last_retrace_ns() - vga.first_retrace_ns(), log.times.back() - log.times[0]);
}

TEST(RealtimeVga, ObserversSlowerThanTheRetraceStillLetEachWaitSeeIt) {
    FakeClock clock;
    RealtimeVga vga(clock);
    FrameLog log(clock);
    log.work_ns = 2'000'000; // thirty times the retrace
    vga.attach(log);
    for (int f = 1; f <= 140; ++f) {
        platform::wait_retrace(vga);
        ASSERT_EQ(vga.frame(), static_cast<std::uint32_t>(f)) << "one retrace per wait_retrace";
        clock.now += 3'000'000;
    }
    EXPECT_NEAR(static_cast<double>(log.times.back()), static_cast<double>(frame_start(140)), 1.0);
}

TEST(RealtimeVga, WaitRetraceDuringARetraceReturnsAtItsEnd) {
    FakeClock clock;
    RealtimeVga vga(clock);
    FrameLog log(clock);
    vga.attach(log);
    platform::wait_retrace(vga); // frame 1
    clock.now = frame_start(2) + RETRACE_NS / 2;
    EXPECT_TRUE(vga.in_vertical_retrace()) << "the poll finds retrace 2 in progress";
    platform::wait_retrace(vga);
    EXPECT_EQ(log.frames.size(), 2u) << "no further frame began";
    EXPECT_EQ(clock.now, frame_start(2) + RETRACE_NS) << "returned when retrace 2 ended";
}

TEST(RealtimeVga, ASlowFrameMeetsTheRetraceItOverranAndTheScheduleHolds) {
    FakeClock clock;
    RealtimeVga vga(clock);
    FrameLog log(clock);
    vga.attach(log);
    platform::wait_retrace(vga);
    clock.now += 20'000'000; // longer than a frame
    platform::wait_retrace(vga);
    platform::wait_retrace(vga);
    ASSERT_EQ(log.times.size(), 3u);
    EXPECT_EQ(log.times[1], START + 20'000'000 + RETRACE_NS) << "met at once, at the first poll";
    EXPECT_NEAR(static_cast<double>(log.times[2]), static_cast<double>(frame_start(3)), 1.0)
        << "the next one is on the 70 Hz schedule again";
}

TEST(RealtimeVga, AStallRestartsTheScheduleInsteadOfRushingThroughMissedFrames) {
    FakeClock clock;
    RealtimeVga vga(clock);
    FrameLog log(clock);
    vga.attach(log);
    platform::wait_retrace(vga);
    clock.now += 1'000'000'000; // a second lost
    const std::int64_t woke = clock.now;
    for (int f = 0; f < 3; ++f) platform::wait_retrace(vga);
    ASSERT_EQ(log.times.size(), 4u);
    EXPECT_EQ(log.times[1], woke);
    EXPECT_NEAR(static_cast<double>(log.times[2] - log.times[1]), FRAME_NS, 1.0);
    EXPECT_NEAR(static_cast<double>(log.times[3] - log.times[2]), FRAME_NS, 1.0);
    EXPECT_EQ(vga.pacer().restarts, 1u);
}

TEST(RealtimeVga, ObserversSeeTheFrameAsItStandsWhenTheRetraceBegins) {
    FakeClock clock;
    RealtimeVga vga(clock);
    FrameLog log(clock);
    vga.attach(log);
    const std::uint8_t red[3] = {63, 0, 0};
    vga.set_dac_entries(0, red, 3);
    vga.screen()[0] = 7;
    platform::wait_retrace(vga);
    vga.screen()[0] = 9; // drawn after the retrace: seen at the next one
    platform::wait_retrace(vga);
    EXPECT_EQ(log.first_pixel, (std::vector<std::uint8_t>{7, 9}));
    EXPECT_EQ(log.first_red, (std::vector<std::uint8_t>{63, 63}));
}

TEST(RealtimeVga, ModeSwitchesAreToldAndTheFrameLimitEndsTheRun) {
    struct ModeLog : DisplayModeObserver {
        std::vector<bool> modes;
        void display_mode_changed(bool graphics) override { modes.push_back(graphics); }
    } modes;
    FakeClock clock;
    RealtimeVga vga(clock, 3);
    vga.attach(modes);
    vga.set_graphics_mode();
    EXPECT_TRUE(vga.video().graphics_mode);
    for (int f = 0; f < 3; ++f) platform::wait_retrace(vga);
    EXPECT_THROW(platform::wait_retrace(vga), platform::FrameLimitReached);
    EXPECT_EQ(vga.frame(), 3u);
    vga.set_text_mode();
    EXPECT_EQ(modes.modes, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace md::realtime
