// Everything a windowed run of the show needs, assembled from the options like the headless rig:
// the real-time adapter, the window with its keyboard, the sound device (or the clock alone with
// --no-sound or without a device), the DOS services, the FM chip, the trace decorators and the
// frame outputs. Tests build one under a virtual display.
#pragma once

#include "app/options.h"
#include "app/run_outputs.h"
#include "app/stop_request.h"
#include "chip/chip_bus.h"
#include "desktop/desktop.h"
#include "platform/headless_dos.h"
#include "platform/key_script.h"
#include "platform/pc_keyboard.h"
#include "realtime/device_sound_path.h"
#include "realtime/realtime_vga.h"
#include "show/show.h"
#include "show/show_state.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace md::app {

class WindowRig {
  public:
    // `out` receives what the show prints, `err` the warnings. Throws NoDisplay when no window
    // can be opened, OutputError when an output file cannot be.
    WindowRig(const desktop::Desktop& desktop, const Options& options, std::FILE* out,
              std::FILE* err);
    ~WindowRig();
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    // The ports the show drives (through the trace decorators when tracing).
    show::Ports ports();
    // Completes the sound files once the run has ended; throws OutputError. (The destructor
    // completes them too, but can report nothing.)
    void finish();

    // First, before the window: a signal's handler is ours, not the window library's.
    StopRequest stop;
    realtime::SteadyFrameClock clock;
    realtime::RealtimeVga vga;
    platform::PcKeyboard keyboard;
    platform::HeadlessDos dos;
    chip::ChipBus chip;                           // the emulated FM chip on its timed bus
    std::unique_ptr<realtime::SoundDevice> sound; // null with --no-sound or without a device
    std::unique_ptr<desktop::DesktopWindow> window;

  private:
    platform::KeyScript script_;
    std::optional<RunOutputs> outputs_; // made once the sound device is open; before the chip goes
    std::optional<realtime::DeviceSoundPath>
        device_path_; // in front of the files' sink, goes first
    StopToQuit stop_to_quit_{stop};
};

// Runs the whole show on `rig` to its end: the show's own quit, a close request (which ends
// through the show's quit: chip silenced, text mode, sign-off), or the frame limit.
show::RunEnd run_show_on(WindowRig& rig);

// The show in a window with sound; returns the exit status (0 when the show ends, 1 when no window
// can be opened or the mode is not built, 3 when --frames stopped it). Messages go to `err`, what
// the show prints to standard output.
int run_show_window(const Options& options, std::FILE* err);

} // namespace md::app
