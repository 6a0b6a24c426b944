// The wait before each frame: sleep for the time the sound runs ahead beyond its target.
#include "web/audio_clock_gate.h"

#include "web/page_bridge.h"
#include "web/page_sound.h"

namespace md::web {

void AudioClockGate::retrace_begins(std::uint32_t frame, const platform::VideoState&) {
    if (frame == 1) return; // the first picture stands until the start gesture
    if (frame == 2) page_wait_for_start();
    for (;;) {
        const double clock = page_audio_clock_s();
        const double ahead = sound_.stream_s() - clock;
        if (ahead < -STALL_S) {
            sound_.skip_to(clock);
            ++stalls_;
            page_report("stalls", stalls_);
            return;
        }
        if (ahead < SOUND_AHEAD_S) return;
        page_sleep_ms((ahead - SOUND_AHEAD_S) * 1000.0);
    }
}

} // namespace md::web
