// Where rendered chip output goes: a WAV file, a sound device, a resampler. Samples are mono,
// signed 16-bit, at the chip's own rate unless the sink says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace md::platform {

inline constexpr double CHIP_SAMPLE_RATE = 3579545.0 / 72.0; // 49,715.9 Hz
inline constexpr std::uint32_t CHIP_FILE_RATE = 49716;       // ... in whole hertz, for files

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
