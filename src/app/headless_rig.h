// Everything a headless run of the show needs, assembled from the options: the virtual-clock
// adapter, the scripted keyboard, the DOS services, the FM chip's stand-in, the trace decorators
// and the frame outputs. Tests build one to run the show end to end and inspect what it did.
#pragma once

#include "app/options.h"
#include "chip/chip_bus.h"
#include "outputs/audio_outputs.h"
#include "outputs/png_frames.h"
#include "outputs/run_trace.h"
#include "outputs/video_output.h"
#include "platform/headless_dos.h"
#include "platform/headless_vga.h"
#include "platform/key_script.h"
#include "platform/pc_keyboard.h"
#include "show/show_content.h"
#include "show/show_state.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace md::app {

class VideoWatch;

class HeadlessRig {
  public:
    // `out` receives what the program prints. Throws OutputError when an output cannot be opened.
    HeadlessRig(const Options& options, std::FILE* out);
    ~HeadlessRig();
    HeadlessRig(const HeadlessRig&) = delete;
    HeadlessRig& operator=(const HeadlessRig&) = delete;

    // The ports the show drives (through the trace decorators when tracing).
    show::Ports ports();
    // Completes the sound and video files once the run has ended; throws OutputError. (The
    // destructor completes them too, but can report nothing.)
    void finish();

    platform::HeadlessVga vga;
    platform::PcKeyboard keyboard;
    platform::HeadlessDos dos;
    chip::ChipBus chip; // the emulated FM chip on its timed bus

  private:
    platform::KeyScript script_;
    std::optional<outputs::RunTrace> trace_; // made in the constructor, once the ports exist
    std::optional<outputs::PngFrames> png_;
    std::unique_ptr<VideoWatch> video_watch_; // progress and Ctrl+C while a video is made
    std::optional<outputs::VideoOutput> video_;  // before audio_: it may feed the video, so goes
                                                 // first
    std::optional<outputs::AudioOutputs> audio_; // after chip: completed before the chip goes
};

// Runs the whole show on `rig`; returns the exit status: 0 when the show ends, 3 when the frame
// limit stopped it. Throws StopRequested when Ctrl+C stops a run that makes a video.
int run_show_headless(HeadlessRig& rig);
// The same with other content (tests run the show on small content of the resource formats).
int run_show_headless(HeadlessRig& rig, const show::ShowContent& content);

} // namespace md::app
