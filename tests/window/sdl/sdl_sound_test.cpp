// The sound device on SDL's dummy driver: it opens at a rate of its own, reads the queue in its
// callback thread, and the feed's lead follows.
#include "frontend/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace md {
namespace {

TEST(SdlSound, TheDummyDeviceReadsTheQueueAndTheLeadFallsAsItPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    const auto sound = open_sdl_sound(error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(error, "");
    EXPECT_STREQ(sound->driver(), "dummy");
    EXPECT_EQ(sound->rate(), 48000);
    EXPECT_EQ(sound->device_read(), 480);
    SoundFeed& feed = sound->feed();
    EXPECT_NEAR(feed.target_lead_s(), 1 / 70.0 + 0.010 + SOUND_MARGIN_S, 1e-9);

    // 75 ms of sound (within what the feed keeps), then watch 40 ms of it drain.
    const std::vector<std::int16_t> block(3600, 1000);
    feed.write_samples(block.data(), block.size());
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const double before = feed.frame_done(now());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const double after = feed.frame_done(now());
    EXPECT_GT(before, 0.070);
    EXPECT_NEAR(before - after, 0.040, 0.015) << "the device played about what the time allows";
    EXPECT_EQ(feed.stats().dropped, 0u);
    EXPECT_EQ(feed.stats().padded, 0u);
}

TEST(SdlSound, NoDeviceIsReportedNotThrown) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(open_sdl_sound(error), nullptr);
    EXPECT_NE(error, "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
} // namespace md
