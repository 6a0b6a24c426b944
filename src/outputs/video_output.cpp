/*
 * Joins a video file to a run's picture and sound sources.
 */
#include "outputs/video_output.h"

namespace md::outputs {

VideoOutput::VideoOutput(std::unique_ptr<VideoFile> file, chip::ChipBus& chip,
                         platform::HeadlessVga& vga)
    : file_(std::move(file)), resampler_(*file_, VIDEO_SAMPLE_RATE) {
    if (platform::SampleSink* before = chip.attached_samples()) {
        chip.attach_samples(&tee_.emplace(*before, resampler_));
    } else {
        chip.attach_samples(&resampler_);
    }
    vga.attach(*file_);
}

void VideoOutput::finish() {
    // Draining pushes the last resampled samples into file_, so it must come before the file is
    // completed.
    resampler_.finish();
    file_->finish();
}

} // namespace md::outputs
