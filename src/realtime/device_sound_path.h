// The chip's samples on their way to the sound device: resampled with libsoxr from the chip's
// 49,716 samples per second of frames to the device's rate into the device's feed (minimum phase:
// little delay, and each frame's samples come out with that frame), and passed on unchanged to
// the sink the chip had before (the WAV file), if any.
#pragma once

#include "chip/chip_bus.h"
#include "outputs/resampler.h"
#include "realtime/sound_feed.h"

namespace md::realtime {

class DeviceSoundPath : public platform::SampleSink {
  public:
    // Puts itself in front of `chip`'s sink, and gives the chip that sink back when it goes.
    DeviceSoundPath(chip::ChipBus& chip, SoundFeed& feed);
    ~DeviceSoundPath() override;
    DeviceSoundPath(const DeviceSoundPath&) = delete;
    DeviceSoundPath& operator=(const DeviceSoundPath&) = delete;

    void write_samples(const std::int16_t* samples, std::size_t count) override;

  private:
    chip::ChipBus& chip_;
    outputs::Resampler resampler_;
    platform::SampleSink* also_;
};

} // namespace md::realtime
