// The files every run writes the same way, assembled once for the headless show, the show in a
// window and a tune played alone: the trace around the run's ports, PNG frames, the chip on the
// frame clock and its audio files. It opens no window or device, and runs nothing.
#pragma once

#include "app/options.h"
#include "chip/chip_bus.h"
#include "outputs/audio_outputs.h"
#include "outputs/png_frames.h"
#include "outputs/run_trace.h"
#include "platform/frame_observer.h"
#include "show/show_state.h"

#include <optional>

namespace md::app {

// The show's audio files are tagged with the disk's own name and author.
outputs::AudioFiles show_audio_files(const Options& options);

class RunOutputs {
  public:
    // Wraps `inner` in the trace when --trace asks, attaches the PNG frames and then the chip to
    // `frames`, and attaches `audio` to the chip. Throws OutputError when a file cannot be opened.
    RunOutputs(const Options& options, show::Ports inner, platform::FrameSource& frames,
               chip::ChipBus& chip, const outputs::AudioFiles& audio);
    RunOutputs(const RunOutputs&) = delete;
    RunOutputs& operator=(const RunOutputs&) = delete;

    // The ports the run drives (through the trace decorators when tracing).
    show::Ports ports() { return trace_.ports(); }
    outputs::AudioOutputs* audio() { return audio_ ? &*audio_ : nullptr; }
    // Completes the audio files, the chip's output and the trace; throws OutputError. (Destruction completes
    // the files too, but can report nothing.)
    void finish();

  private:
    chip::ChipBus& chip_;
    outputs::RunTrace trace_;
    std::optional<outputs::PngFrames> png_;
    std::optional<outputs::AudioOutputs> audio_; // completed before the chip goes
};

} // namespace md::app
