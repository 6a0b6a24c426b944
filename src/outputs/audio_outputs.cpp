#include "outputs/audio_outputs.h"

#include "outputs/png_frames.h"

#include <stdexcept>

namespace md {

AudioOutputs::AudioOutputs(const Options& o, ChipBus& chip, const std::string& title,
                           const std::string& author)
    : chip_(chip) {
    try {
        if (!o.wav_file.empty()) {
            const bool resample = o.sample_rate != 0 && o.sample_rate != 49716;
            wav_.emplace(o.wav_file, resample ? o.sample_rate : 49716);
            if (resample) {
                resampler_.emplace(*wav_, static_cast<double>(o.sample_rate), CHIP_SAMPLE_RATE);
                chip.attach_samples(&*resampler_);
            } else {
                chip.attach_samples(&*wav_);
            }
        }
        if (!o.vgm_file.empty()) {
            vgm_.emplace(o.vgm_file, title, author);
            chip.attach_registers(&*vgm_);
        }
    } catch (const std::runtime_error& e) {
        chip.attach_samples(nullptr);
        chip.attach_registers(nullptr);
        throw OutputError{e.what()};
    }
}

AudioOutputs::~AudioOutputs() {
    finish();
}

void AudioOutputs::mark_loop_at_frame(std::uint32_t frame) {
    if (vgm_) vgm_->mark_loop(frame_start_sample(frame));
}

void AudioOutputs::finish() {
    if (finished_) return;
    finished_ = true;
    chip_.finish();
    if (resampler_) resampler_->finish();
    if (wav_) wav_->close();
    if (vgm_) vgm_->close(chip_.samples_rendered());
    chip_.attach_samples(nullptr);
    chip_.attach_registers(nullptr);
}

} // namespace md
