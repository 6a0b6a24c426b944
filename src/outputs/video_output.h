// The video of a headless run attached to its platform: the pictures from the adapter's
// retraces, the chip's samples resampled to the video's rate (beside any sound file the run
// writes). finish() completes the file once the chip has sent its last samples.
#pragma once

#include "chip/chip_bus.h"
#include "outputs/resampler.h"
#include "outputs/video_writer.h"
#include "platform/headless_vga.h"

#include <optional>
#include <string>

namespace md::outputs {

// Sends each sample block to two sinks.
class SampleTee : public platform::SampleSink {
  public:
    SampleTee(platform::SampleSink& a, platform::SampleSink& b) : a_(a), b_(b) {}
    void write_samples(const std::int16_t* samples, std::size_t count) override {
        a_.write_samples(samples, count);
        b_.write_samples(samples, count);
    }

  private:
    platform::SampleSink &a_, &b_;
};

class VideoOutput {
  public:
    // Opens the video (throws OutputError) and attaches it to `vga` and `chip`; a sample sink
    // already attached to the chip keeps getting the samples.
    VideoOutput(const std::string& path, const VideoSettings& settings, chip::ChipBus& chip,
                platform::HeadlessVga& vga);
    // Completes the file; throws OutputError. Call once the chip has finished.
    void finish();
    const VideoWriter& writer() const { return writer_; }

  private:
    VideoWriter writer_;
    Resampler resampler_;
    std::optional<SampleTee> tee_;
};

} // namespace md::outputs
