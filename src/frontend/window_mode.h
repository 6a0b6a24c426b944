// The desktop front end as the rest of the program sees it, whether or not it is built in: the
// show in a window, and real-time output for the tune command. Built without SDL, both say so.
#pragma once

#include "chip/chip_bus.h"
#include "frontend/options.h"
#include "platform/frame_observer.h"
#include "platform/vga_port.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace md {

// The show in a window with sound; returns the exit status (0 when the show ends, 1 when no window
// can be opened or the mode is not built, 3 when --frames stopped it). Messages go to `err`, what
// the show prints to standard output.
int run_show_window(const Options& options, std::FILE* err);

// Real time without a window, for the tune command: an adapter whose retraces come at 70 Hz,
// following the sound device (or the clock alone when there is none), and the way to the device
// for the chip's samples.
class RealtimeOutput {
  public:
    virtual ~RealtimeOutput() = default;
    virtual VgaPort& vga() = 0;
    virtual void attach(FrameObserver& observer) = 0;
    // Retraces begun so far.
    virtual std::uint32_t frame() const = 0;
    // Sends `chip`'s samples to the device too, in front of the sink it has (attach that first).
    // The chip must outlive this output.
    virtual void play(ChipBus& chip) = 0;
};

// Opens the sound device (a warning on `err` when there is none: the frames then follow the
// clock). Nothing when the desktop front end is not built, with a message on `err`.
std::unique_ptr<RealtimeOutput> open_realtime_output(std::FILE* err);

} // namespace md
