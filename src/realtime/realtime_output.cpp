/*
 * Ties the optional sound device to frame pacing at construction, and to a chip in play.
 */
#include "realtime/realtime_output.h"

namespace md::realtime {

RealtimeOutput::RealtimeOutput(std::unique_ptr<SoundDevice> sound) : sound_(std::move(sound)) {
    if (sound_) vga_.follow(sound_->feed());
}

void RealtimeOutput::play(chip::ChipBus& chip) {
    // A repeated call destroys the earlier path before building the new one.
    if (sound_) path_.emplace(chip, sound_->feed());
}

} // namespace md::realtime
