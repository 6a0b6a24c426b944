// A RegisterSink that writes the chip's register stream as a VGM file (version 1.51, YM3812 at
// 3,579,545 Hz): 0x5A register writes, waits at 44,100 Hz derived from the 49,716 Hz sample
// stamps, an optional loop point and GD3 tags with title and author. The header and tags are
// written when the file is closed, by close() or the destructor. It renders no sound.
#pragma once

#include "platform/audio_sink.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace md {

class VgmWriter : public RegisterSink {
  public:
    // Creates `path`; throws std::runtime_error if it cannot.
    VgmWriter(const std::string& path, const std::string& title, const std::string& author);
    ~VgmWriter() override;
    VgmWriter(const VgmWriter&) = delete;
    VgmWriter& operator=(const VgmWriter&) = delete;

    void register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) override;
    // The loop starts at chip sample `sample` (not before the last write); only the first call
    // counts.
    void mark_loop(std::uint64_t sample);
    // Ends the stream at chip sample `end_sample` (or at the last write, if later), writes the
    // tags and the header and closes the file. Later calls and writes do nothing.
    void close(std::uint64_t end_sample);
    // The same, ending at the last write.
    void close() { close(last_sample_); }

  private:
    void wait_until(std::uint64_t sample);
    void put(std::uint8_t byte);

    std::FILE* file_ = nullptr;
    std::string title_, author_;
    std::uint64_t last_sample_ = 0; // chip samples, 49,716 Hz
    std::uint64_t waited_ = 0;      // VGM samples, 44,100 Hz, emitted so far
    std::uint32_t bytes_ = 0;       // bytes of command data written
    bool looped_ = false;
    std::uint32_t loop_offset_ = 0; // of the loop's first command, from the start of the file
    std::uint64_t loop_waited_ = 0;
};

// VGM samples (44,100 Hz) at chip sample `sample` (49,716 Hz).
constexpr std::uint64_t vgm_samples(std::uint64_t sample) {
    return sample * 44100 / 49716;
}

// Where the command data begins in the files VgmWriter writes.
inline constexpr std::uint32_t VGM_HEADER_BYTES = 0x80;

} // namespace md
