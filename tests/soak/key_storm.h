// Random key storms for the soak: at each retrace, keys pressed, held for a while (long enough to
// repeat) and released, or tapped, often several in one frame, in stretches of calm, drizzle and
// storm. Every key the scripts know takes part; Escape only from a given frame on, so a soak can
// run its whole length before the exit, and at that frame Escape is tapped once for certain.
#pragma once

#include "platform/frame_observer.h"
#include "platform/pc_keyboard.h"

#include <cstdint>
#include <random>
#include <vector>

namespace md::soak {

struct StormCounts {
    std::uint64_t taps = 0;
    std::uint64_t presses = 0;
    std::uint64_t releases = 0;
    std::uint32_t busiest_frame = 0; // most key events in one frame
};

class KeyStorm : public platform::FrameObserver {
  public:
    KeyStorm(platform::PcKeyboard& keyboard, std::uint32_t seed, std::uint32_t escape_from);
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;
    const StormCounts& counts() const { return counts_; }

  private:
    enum class Weather { Calm, Drizzle, Storm };
    struct Held {
        platform::PcKey key;
        std::uint32_t release_frame;
    };
    void one_event(std::uint32_t frame);

    platform::PcKeyboard& keyboard_;
    std::mt19937 rng_;
    std::uint32_t escape_from_;
    std::vector<platform::PcKey> keys_; // keys_[0] is Escape
    std::vector<Held> held_;
    Weather weather_ = Weather::Storm;
    std::uint32_t weather_until_ = 0;
    StormCounts counts_;
};

} // namespace md::soak
