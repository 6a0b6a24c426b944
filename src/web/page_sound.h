// The chip's samples on their way to the page's audio output: resampled to the output's rate and
// handed over once a frame, each batch stamped with the stream position it plays from. The stream
// position is also the pacing's measure of how far the sound runs ahead of the audio clock.
#pragma once

#include "platform/audio_sink.h"
#include "platform/frame_observer.h"
#include "web/sinc_resampler.h"

#include <array>
#include <cstdint>

namespace md::web {

class PageSound : public platform::SampleSink, public platform::FrameObserver {
  public:
    explicit PageSound(double output_rate);

    // The chip's samples (at 49,716 Hz), kept until the frame is handed over.
    void write_samples(const std::int16_t* samples, std::size_t count) override;
    // Attached after the chip: hands the frame's sound to the page.
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

    // Seconds of stream handed over so far.
    double stream_s() const { return static_cast<double>(position_) / rate_; }
    // The stream jumps to `seconds` (after a stall: what was missed is not played late).
    void skip_to(double seconds);
    double rate() const { return rate_; }

  private:
    double rate_;
    SincResampler resampler_;
    std::array<float, 8192> pending_{}; // a frame's output; more than a frame's at any rate
    std::size_t count_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace md::web
