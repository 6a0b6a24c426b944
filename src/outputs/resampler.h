// A SampleSink adaptor that converts the chip's 49,716 Hz stream to another rate with libsoxr's
// high-quality recipe and passes the result on to another sink. It writes no files itself.
#pragma once

#include "chip/chip_clock.h"
#include "platform/audio_sink.h"

#include <array>
#include <cstdint>

struct soxr; // libsoxr's converter

namespace md::outputs {

// The filter's phase response. Linear: no phase distortion, at the cost of about 15 ms of delay
// and output in blocks (for files). Minimum: the same magnitude response with little delay and
// output as steady as the input (for a sound device played live).
enum class ResamplerPhase { Linear, Minimum };

class Resampler : public platform::SampleSink {
  public:
    // Converts from `input_rate` to `output_rate` into `out`, which must outlive the resampler.
    // Throws OutputError if libsoxr refuses the rates.
    Resampler(platform::SampleSink& out, double output_rate,
              double input_rate = chip::CHIP_FILE_RATE,
              ResamplerPhase phase = ResamplerPhase::Linear);
    ~Resampler() override;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    void write_samples(const std::int16_t* samples, std::size_t count) override;
    // Drains the converter's delay line into `out`; later samples are dropped. Safe to call twice.
    void finish();

  private:
    platform::SampleSink& out_;
    soxr* converter_ = nullptr;
    std::array<std::int16_t, 4096> buffer_{};
};

} // namespace md::outputs
