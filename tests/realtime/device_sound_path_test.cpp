// The chip's samples on the way to the device: resampled to the device's rate steadily, frame by
// frame (no block of a frame's sound held back for later), and handed on unchanged to the sink
// the chip had before, which gets the chip back when the path goes.
#include "platform/video_state.h"
#include "realtime/device_sound_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace md::realtime {
namespace {

struct Collect : platform::SampleSink {
    std::vector<std::int16_t> samples;
    void write_samples(const std::int16_t* s, std::size_t n) override {
        samples.insert(samples.end(), s, s + n);
    }
};

TEST(DeviceSoundPath, EachFrameReachesTheDeviceWithThatFrameAndTheFileUnchanged) {
    chip::ChipBus chip;
    Collect file;
    chip.attach_samples(&file);
    SoundQueue queue;
    SoundFeed feed(queue, 48000, 480);
    std::vector<std::uint64_t> per_frame;
    {
        DeviceSoundPath path(chip, feed);
        // A tone, so the resampler has something to carry: channel 0 keyed on.
        for (const auto& [reg, value] : {std::pair{0x20, 0x01},
                                         {0x23, 0x01},
                                         {0x40, 0x10},
                                         {0x43, 0x00},
                                         {0x60, 0xF0},
                                         {0x63, 0xF0},
                                         {0xA0, 0x41},
                                         {0xB0, 0x32}}) {
            chip.opl_select(static_cast<std::uint8_t>(reg));
            chip.opl_data(static_cast<std::uint8_t>(value));
            for (int read = 0; read < 28; ++read) chip.opl_status(); // a driver's delay reads
        }
        platform::VideoState video;
        std::vector<std::int16_t> out(4096);
        for (std::uint32_t f = 1; f <= 141; ++f) {
            chip.retrace_begins(f, video);
            per_frame.push_back(queue.queued()); // the device takes it all between frames
            queue.read(out.data(), queue.queued(), 0);
        }
        EXPECT_EQ(feed.stats().dropped, 0u);
    }
    EXPECT_EQ(chip.attached_samples(), &file) << "the file's sink is back";
    // Frames 2..141 each carry one frame of sound: 48000 / 70 = 685.7 device samples.
    const auto [lo, hi] = std::minmax_element(per_frame.begin() + 3, per_frame.end());
    EXPECT_GE(*lo, 684u);
    EXPECT_LE(*hi, 687u);
    EXPECT_EQ(file.samples.size(), chip.samples_rendered()) << "the file gets every chip sample";
    EXPECT_EQ(file.samples.size(), chip::frame_start_sample(141));
    EXPECT_TRUE(std::any_of(file.samples.begin(), file.samples.end(), [](std::int16_t s) {
        return s > 1000 || s < -1000;
    })) << "the tone sounds";
}

} // namespace
} // namespace md::realtime
