// Where rendered chip output goes: a WAV file, a sound device, a resampler. Samples are mono,
// signed 16-bit, at the chip's own rate unless the sink says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace md::platform {

class SampleSink {
  public:
    virtual ~SampleSink() = default;
    virtual void write_samples(const std::int16_t* samples, std::size_t count) = 0;
};

// Sees every register write that reaches the chip, stamped with the chip sample it lands on
// (for register-stream outputs such as VGM).
class RegisterSink {
  public:
    virtual ~RegisterSink() = default;
    virtual void register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) = 0;
};

} // namespace md::platform
