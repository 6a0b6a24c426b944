#include "app/run_outputs.h"

namespace md::app {

outputs::AudioFiles show_audio_files(const Options& options) {
    return audio_files(options, "musicdisk", "THE MUSICDISK TEAM");
}

RunOutputs::RunOutputs(const Options& options, show::Ports inner, platform::FrameSource& frames,
                       chip::ChipBus& chip, const outputs::AudioFiles& audio)
    : chip_(chip), trace_(options.trace_file, inner) {
    if (!options.png_dir.empty()) {
        png_.emplace(options.png_dir, options.png_first, options.png_last);
        frames.attach(*png_);
    }
    // The chip renders each frame's samples at its retrace, after the frame is captured.
    frames.attach(chip);
    if (audio.any()) audio_.emplace(audio, chip);
}

void RunOutputs::finish() {
    if (audio_) audio_->finish();
    chip_.finish();
    trace_.finish();
}

} // namespace md::app
