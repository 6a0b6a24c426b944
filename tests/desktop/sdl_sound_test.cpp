// The sound device on SDL's dummy driver: it opens at a rate of its own, reads the queue in its
// callback thread, and the feed's lead follows.
#include "desktop/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace md::desktop {
namespace {

TEST(SdlSound, TheDummyDeviceReadsTheQueueEveryTenMilliseconds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    const auto sound = open_sdl_sound(error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(error, "");
    EXPECT_STREQ(sound->driver(), "dummy");
    EXPECT_EQ(sound->rate(), 48000);
    EXPECT_EQ(sound->device_read(), 480);
    const realtime::SoundQueue& queue = sound->queue();
    EXPECT_GE(queue.reads(), 2u) << "open waits until the device reads";
    EXPECT_NEAR(sound->feed().target_lead_s(), 1 / 70.0 + 0.010 + realtime::SOUND_MARGIN_S, 1e-9);

    // 60 ms of sound: gone within a tenth of a second, taken 480 samples at a time.
    const std::vector<std::int16_t> block(2880, 1000);
    const std::uint64_t reads = queue.reads();
    sound->feed().write_samples(block.data(), block.size());
    EXPECT_GT(queue.queued(), 2000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(queue.queued(), 0u);
    EXPECT_NEAR(static_cast<double>(queue.reads() - reads), 10.0, 3.0);
    EXPECT_EQ(sound->feed().stats().dropped, 0u);
}

TEST(SdlSound, NoDeviceIsReportedNotThrown) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(open_sdl_sound(error), nullptr);
    EXPECT_NE(error, "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
} // namespace md::desktop
