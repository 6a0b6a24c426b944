// Everything a headless run of the show needs, assembled from the options: the virtual-clock
// adapter, the scripted keyboard, the DOS services, the FM chip's stand-in, the trace decorators
// and the frame outputs. Tests build one to run the show end to end and inspect what it did.
#pragma once

#include "app/options.h"
#include "app/run_outputs.h"
#include "app/stop_request.h"
#include "chip/chip_bus.h"
#include "outputs/video_output.h"
#include "platform/headless_dos.h"
#include "platform/headless_vga.h"
#include "platform/key_script.h"
#include "platform/pc_keyboard.h"
#include "show/show.h"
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
    StopRequest stop;   // a signal ends the show by its quit (or, making a video, stops it)

  private:
    platform::KeyScript script_;
    RunOutputs outputs_;                        // after chip: completed before the chip goes
    std::unique_ptr<VideoWatch> video_watch_;   // progress and Ctrl+C while a video is made
    std::optional<outputs::VideoOutput> video_; // after outputs_: it may take their samples
    StopToQuit stop_to_quit_{stop};
};

// Runs the whole show on `rig` to its end: its quit (a signal's too, rig.stop says which), or the
// frame limit. Throws StopRequested when a signal stops a run that makes a video.
show::RunEnd run_show_headless(HeadlessRig& rig);
// The same with other content (tests run the show on small content of the resource formats).
show::RunEnd run_show_headless(HeadlessRig& rig, const show::ShowContent& content);

} // namespace md::app
