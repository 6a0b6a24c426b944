// A SampleSink that writes mono 16-bit PCM WAV files. The header's sizes are fixed up when the
// file is closed, by close() or the destructor, so an exception that unwinds past the writer
// still leaves a complete file. It does not resample (see resampler.h).
#pragma once

#include "platform/audio_sink.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace md {

class WavWriter : public SampleSink {
  public:
    // Creates `path` for samples at `sample_rate`; throws std::runtime_error if it cannot.
    explicit WavWriter(const std::string& path, std::uint32_t sample_rate = 49716);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void write_samples(const std::int16_t* samples, std::size_t count) override;
    // Fixes up the header and closes the file; later samples are dropped. Safe to call twice.
    void close();

    std::uint64_t samples_written() const { return samples_; }

  private:
    std::FILE* file_ = nullptr;
    std::uint32_t sample_rate_;
    std::uint64_t samples_ = 0;
};

} // namespace md
