// The resampler in front of the device's feed, and the chip's previous sink passed on beside it.
#include "realtime/device_sound_path.h"

namespace md::realtime {

// The chip renders CHIP_FILE_RATE / 70 samples a frame, so the frames and the device meet at that
// rate (CHIP_SAMPLE_RATE, 0.1 Hz lower, is the rate of the chip's own clock).
DeviceSoundPath::DeviceSoundPath(chip::ChipBus& chip, SoundFeed& feed)
    : chip_(chip),
      resampler_(feed, feed.rate(), chip::CHIP_FILE_RATE, outputs::ResamplerPhase::Minimum),
      also_(chip.attached_samples()) {
    chip.attach_samples(this);
}

DeviceSoundPath::~DeviceSoundPath() {
    if (chip_.attached_samples() == this) chip_.attach_samples(also_);
}

void DeviceSoundPath::write_samples(const std::int16_t* samples, std::size_t count) {
    resampler_.write_samples(samples, count);
    if (also_) also_->write_samples(samples, count);
}

} // namespace md::realtime
