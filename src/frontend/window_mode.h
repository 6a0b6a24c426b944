// The desktop front end as the rest of the program sees it, whether or not it is built in: the
// show in a window, and real-time output for the tune command. Built without SDL, both say so.
#pragma once

#include "frontend/options.h"
#include "platform/audio_sink.h"
#include "platform/vga_port.h"

#include <cstdio>
#include <memory>

namespace md {

// The show in a window with sound; returns the exit status (0 when the show ends, 1 when no window
// can be opened or the mode is not built, 3 when --frames stopped it). Messages go to `err`, what
// the show prints to standard output.
int run_show_window(const Options& options, std::FILE* err);

// Real time without a window: a VgaPort whose retraces come at 70 Hz, following the sound device,
// and the sink for the chip's samples at the chip's rate (or nothing without sound).
class RealtimeOutput {
  public:
    virtual ~RealtimeOutput() = default;
    virtual VgaPort& vga() = 0;
    virtual SampleSink* chip_sound() = 0;
};

// Opens the sound device (a warning on `err` and clock pacing when there is none). Nothing when
// the desktop front end is not built, with a message on `err`.
std::unique_ptr<RealtimeOutput> open_realtime_output(bool sound, std::FILE* err);

} // namespace md
