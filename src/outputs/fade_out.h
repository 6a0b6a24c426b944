// A SampleSink adaptor that passes samples on unchanged up to a given sample, then fades them
// linearly to silence over a given length and sends silence after that. The gain never exceeds
// one, so the fade cannot clip. It keeps no samples and writes no files.
#pragma once

#include "platform/audio_sink.h"

#include <array>
#include <cstdint>

namespace md::outputs {

class FadeOut : public platform::SampleSink {
  public:
    // Fades the samples from `start` (counted from the first one passed through) over `length`
    // samples into `out`, which must outlive the adaptor.
    FadeOut(platform::SampleSink& out, std::uint64_t start, std::uint64_t length);

    void write_samples(const std::int16_t* samples, std::size_t count) override;

  private:
    platform::SampleSink& out_;
    std::uint64_t start_, length_, position_ = 0;
    std::array<std::int16_t, 1024> buffer_{};
};

} // namespace md::outputs
