/*
 * Connects the chip's bus to the file writers of a run: samples go to the WAV writer, directly or
 * through a resampler, and register writes go to the VGM writer. The constructor creates only the
 * outputs that have a name, and the loop marks turn display frames into chip samples for the VGM.
 * finish() closes the stages in order and detaches them from the bus; the destructor calls it too,
 * so the bus must outlive this object.
 */
#include "outputs/audio_outputs.h"

#include "outputs/output_error.h"

namespace md::outputs {

AudioOutputs::AudioOutputs(const AudioFiles& files, chip::ChipBus& chip) : chip_(chip) {
    try {
        if (!files.wav.empty()) {
            const std::uint32_t rate = files.sample_rate;
            const bool resample = rate != 0 && rate != chip::CHIP_FILE_RATE;
            wav_file_.emplace(files.wav);
            wav_.emplace(wav_file_->temp_path(), files.wav, SoundFormat::Wav,
                         resample ? rate : chip::CHIP_FILE_RATE);
            if (resample) {
                resampler_.emplace(*wav_, static_cast<double>(rate), chip::CHIP_SAMPLE_RATE);
                chip.attach_samples(&*resampler_);
            } else {
                chip.attach_samples(&*wav_);
            }
        }
        if (!files.vgm.empty()) {
            vgm_.emplace(files.vgm, files.title, files.author);
            chip.attach_registers(&*vgm_);
        }
    } catch (const OutputError&) {
        // A constructor that throws runs no destructor, so the bus must be detached here or it
        // would keep pointers to members that are about to be destroyed.
        chip.attach_samples(nullptr);
        chip.attach_registers(nullptr);
        throw;
    }
}

AudioOutputs::~AudioOutputs() {
    try {
        finish();
    } catch (const OutputError&) {
        // Only while another failure unwinds the run: that one is reported, and the unfinished
        // file is removed.
    }
}

void AudioOutputs::mark_loop_at_frame(std::uint32_t frame) {
    if (vgm_) vgm_->mark_loop(chip::frame_start_sample(frame));
}

void AudioOutputs::mark_loop_end_at_frame(std::uint32_t frame) {
    if (vgm_) vgm_->mark_loop_end(chip::frame_start_sample(frame));
}

void AudioOutputs::end_of_run_writes() {
    if (vgm_) vgm_->end_of_run_writes();
}

void AudioOutputs::finish() {
    if (finished_) return;
    // Set before the work, so that after a failure the destructor does not try to complete the
    // files a second time.
    finished_ = true;
    // Detached first: a failure below leaves the chip sending nowhere.
    struct Detach {
        chip::ChipBus& chip;
        ~Detach() {
            chip.attach_samples(nullptr);
            chip.attach_registers(nullptr);
        }
    } detach{chip_};
    if (vgm_) vgm_->close(chip_.samples_rendered());
    chip_.finish();
    // The source ends before its receiver: the resampler writes into wav_, so it must finish while
    // wav_ is still open.
    if (resampler_) resampler_->finish();
    if (wav_ && !wav_->failed()) { // a failed one is reported already, and removed
        wav_->close();
        wav_file_->commit();
    }
}

} // namespace md::outputs
