// The audio files of a run (--wav, --vgm, --sample-rate), attached to the chip's bus: samples to
// a WAV file (resampled when another rate is asked for), register writes to a VGM file. finish()
// (or the destructor) renders nothing more and completes both files, by whatever path a run ends;
// the WAV file appears under its name only then (see pending_file.h).
#pragma once

#include "chip/chip_bus.h"
#include "outputs/audio_files.h"
#include "outputs/pending_file.h"
#include "outputs/resampler.h"
#include "outputs/sound_file.h"
#include "outputs/vgm_writer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace md::outputs {

class AudioOutputs {
  public:
    // Opens the files and attaches them to `chip`; throws OutputError when one cannot be created.
    AudioOutputs(const AudioFiles& files, chip::ChipBus& chip);
    ~AudioOutputs();
    AudioOutputs(const AudioOutputs&) = delete;
    AudioOutputs& operator=(const AudioOutputs&) = delete;

    // The VGM loop starts at the chip sample where display frame `frame` begins.
    void mark_loop_at_frame(std::uint32_t frame);
    // ... and ends where display frame `frame` begins; the stream stops there.
    void mark_loop_end_at_frame(std::uint32_t frame);
    // The chip writes from here on close the run (see VgmWriter::end_of_run_writes).
    void end_of_run_writes();
    // Completes the files; throws OutputError when one cannot be completed. Safe to call more
    // than once.
    void finish();

  private:
    chip::ChipBus& chip_;
    std::optional<PendingFile> wav_file_;
    std::optional<SoundFileWriter> wav_;
    std::optional<Resampler> resampler_;
    std::optional<VgmWriter> vgm_;
    bool finished_ = false;
};

} // namespace md::outputs
