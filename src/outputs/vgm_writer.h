// A RegisterSink that writes the chip's register stream as a VGM file (version 1.51, YM3812 at
// 3,579,545 Hz): 0x5A register writes, waits at 44,100 Hz derived from the 49,716 Hz sample
// stamps, an optional loop and GD3 tags with title and author. The commands are kept in memory
// and the file is written when it is closed, by close() or the destructor, under a temporary name
// renamed when complete. It renders no sound.
#pragma once

#include "chip/chip_clock.h"
#include "outputs/pending_file.h"
#include "platform/audio_sink.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace md::outputs {

class VgmWriter : public platform::RegisterSink {
  public:
    // Creates the temporary file beside `path`; throws OutputError if it cannot.
    VgmWriter(const std::string& path, const std::string& title, const std::string& author);
    ~VgmWriter() override;
    VgmWriter(const VgmWriter&) = delete;
    VgmWriter& operator=(const VgmWriter&) = delete;

    void register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) override;
    // The loop starts at chip sample `sample` (not before the last write); only the first call
    // counts.
    void mark_loop(std::uint64_t sample);
    // The loop ends at chip sample `sample`, where the song is back at the loop's start: the
    // stream stops there and later writes are dropped, until end_of_run_writes().
    void mark_loop_end(std::uint64_t sample);
    // The writes from here on (the run's closing chip reset) go in after the loop's last wait,
    // with no wait of their own, so that no pass of the loop plays them over the music.
    void end_of_run_writes();
    // Ends the stream at chip sample `end_sample` (or at the last write, if later; at the loop's
    // end when it has one), writes the file and renames it into place. Throws OutputError when the
    // file cannot be written. Later calls and writes do nothing.
    void close(std::uint64_t end_sample);
    // The same, ending at the last write.
    void close() { close(last_sample_); }

  private:
    enum class Phase { Before, Looping, LoopEnded, Closing };
    void wait_until(std::uint64_t sample);
    void put(std::uint8_t byte) { commands_.push_back(byte); }
    void put_write(std::uint8_t reg, std::uint8_t value);
    void write_file();

    PendingFile file_;
    std::FILE* out_ = nullptr;
    std::string title_, author_;
    std::vector<std::uint8_t> commands_; // command data, without the loop's restoring writes
    Phase phase_ = Phase::Before;
    std::uint64_t last_sample_ = 0; // chip samples, 49,716 Hz
    std::uint64_t waited_ = 0;      // VGM samples, 44,100 Hz, emitted so far
    std::size_t loop_at_ = 0;       // where in commands_ the loop begins
    std::uint64_t loop_waited_ = 0, loop_end_waited_ = 0;
    std::array<std::uint8_t, 256> registers_{};      // the chip's registers as written so far
    std::array<std::uint8_t, 256> loop_registers_{}; // ... at the loop's start
};

// VGM files count time in samples at 44,100 Hz.
inline constexpr std::uint64_t VGM_SAMPLE_RATE = 44100;

// VGM samples at chip sample `sample`.
constexpr std::uint64_t vgm_samples(std::uint64_t sample) {
    return sample * VGM_SAMPLE_RATE / chip::CHIP_FILE_RATE;
}

// Where the command data begins in the files VgmWriter writes.
inline constexpr std::uint32_t VGM_HEADER_BYTES = 0x80;

// The writes that take a chip whose registers hold `now` to `wanted`: each register that differs
// (the timers aside, which make no sound), the waveform-select enable first and the key-on
// registers last, so that a note starts with its operators set. Appended to `out` as 0x5A
// commands.
void append_register_restore(const std::array<std::uint8_t, 256>& now,
                             const std::array<std::uint8_t, 256>& wanted,
                             std::vector<std::uint8_t>& out);

} // namespace md::outputs
