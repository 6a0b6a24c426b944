#include "outputs/video_output.h"

namespace md::outputs {

VideoOutput::VideoOutput(const std::string& path, const VideoSettings& settings,
                         chip::ChipBus& chip, platform::HeadlessVga& vga)
    : writer_(path, settings), resampler_(writer_, VIDEO_SAMPLE_RATE) {
    if (platform::SampleSink* before = chip.attached_samples()) {
        chip.attach_samples(&tee_.emplace(*before, resampler_));
    } else {
        chip.attach_samples(&resampler_);
    }
    vga.attach(writer_);
}

void VideoOutput::finish() {
    resampler_.finish();
    writer_.finish();
}

} // namespace md::outputs
