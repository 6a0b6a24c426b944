// Real time without a window, for playing one tune: an adapter whose retraces come at 70 Hz,
// following the sound device when there is one (the clock alone when not), and the chip's samples
// on their way to it. It opens no device itself: the caller hands over the one it has.
#pragma once

#include "chip/chip_bus.h"
#include "realtime/device_sound_path.h"
#include "realtime/realtime_vga.h"
#include "realtime/sound_device.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace md::realtime {

class RealtimeOutput {
  public:
    // `sound` may be null: the frames then follow the clock alone.
    explicit RealtimeOutput(std::unique_ptr<SoundDevice> sound);
    RealtimeOutput(const RealtimeOutput&) = delete;
    RealtimeOutput& operator=(const RealtimeOutput&) = delete;

    platform::VgaPort& vga() { return vga_; }
    platform::FrameSource& frames() { return vga_; }
    void attach(platform::FrameObserver& observer) { vga_.attach(observer); }
    void attach(DisplayModeObserver& observer) { vga_.attach(observer); }
    // Retraces begun so far.
    std::uint32_t frame() const { return vga_.frame(); }
    // Sends `chip`'s samples to the device too, in front of the sink it has (attach that first).
    // The chip must outlive this output.
    void play(chip::ChipBus& chip);

  private:
    SteadyFrameClock clock_;
    RealtimeVga vga_{clock_};
    std::unique_ptr<SoundDevice> sound_;
    std::optional<DeviceSoundPath> path_; // goes before the device it feeds
};

} // namespace md::realtime
