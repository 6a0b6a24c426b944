// Real-time output for the tune command: the real-time adapter and the sound device, no window.
#include "frontend/realtime_vga.h"
#include "frontend/sdl_sound.h"
#include "frontend/window_mode.h"
#include "frontend/window_sound_path.h"

#include <optional>

namespace md {
namespace {

class SdlRealtimeOutput : public RealtimeOutput {
  public:
    explicit SdlRealtimeOutput(std::FILE* err) : sound_(open_sound_for(vga_, err)) {}

    VgaPort& vga() override { return vga_; }
    void attach(FrameObserver& observer) override { vga_.attach(observer); }
    std::uint32_t frame() const override { return vga_.frame(); }
    void play(ChipBus& chip) override {
        if (sound_) path_.emplace(chip, sound_->feed());
    }

  private:
    SteadyFrameClock clock_;
    RealtimeVga vga_{clock_};
    std::unique_ptr<SdlSound> sound_;
    std::optional<DeviceSoundPath> path_; // goes before the device it feeds
};

} // namespace

std::unique_ptr<RealtimeOutput> open_realtime_output(std::FILE* err) {
    return std::make_unique<SdlRealtimeOutput>(err);
}

} // namespace md
