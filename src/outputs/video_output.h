// The video of a headless run attached to its platform: the pictures from the adapter's
// retraces, the chip's samples resampled to the video's rate (beside any sound file the run
// writes). finish() completes the file once the chip has sent its last samples. It takes the
// file already opened, so it links no encoder.
#pragma once

#include "chip/chip_bus.h"
#include "outputs/resampler.h"
#include "outputs/video_file.h"
#include "platform/headless_vga.h"

#include <memory>
#include <optional>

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
    // Attaches `file` to `vga` and `chip`; a sample sink already attached to the chip keeps
    // getting the samples.
    VideoOutput(std::unique_ptr<VideoFile> file, chip::ChipBus& chip, platform::HeadlessVga& vga);
    // Completes the file; throws OutputError. Call once the chip has finished.
    void finish();
    const VideoFile& file() const { return *file_; }

  private:
    std::unique_ptr<VideoFile> file_;
    Resampler resampler_;
    std::optional<SampleTee> tee_;
};

} // namespace md::outputs
