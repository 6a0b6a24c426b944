// The samples on their way to the sound device: a fixed ring between one writer (the frame loop)
// and one reader (the device's callback thread), lock-free, allocation-free after construction.
// Each read is stamped with its time so the writer can tell how much sound is still unplayed.
// It knows nothing of devices, rates or pacing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace md::realtime {

inline constexpr std::size_t SOUND_QUEUE_CAPACITY = 16384; // samples; a power of two

class SoundQueue {
  public:
    // Writer: appends up to `count` samples; returns how many fitted (the rest are dropped).
    std::size_t write(const std::int16_t* samples, std::size_t count);
    // Writer: appends `count` zero samples (as many as fit).
    void write_silence(std::size_t count);
    // Writer: asks the reader to pass over the oldest `count` samples at its next read (a request
    // replaces the one before).
    void skip(std::size_t count) { skip_.store(count, std::memory_order_release); }
    // Either side: the samples written and not yet read.
    std::size_t queued() const;

    // Reader: passes over what a skip asked for, fills `out` with `count` samples, zeros where the
    // queue runs dry, and stamps the read with `now_ns`. Returns the number of samples missing.
    std::size_t read(std::int16_t* out, std::size_t count, std::int64_t now_ns);
    // The time and size of the latest read (0, 0 before the first).
    std::int64_t last_read_ns() const { return last_read_ns_.load(std::memory_order_acquire); }
    std::size_t last_read_count() const { return last_read_count_.load(std::memory_order_acquire); }
    // Samples the reader wanted and did not find, counted from the first write on (the device may
    // start reading before the writer has anything for it).
    std::uint64_t missing() const { return missing_.load(std::memory_order_acquire); }
    // Reads so far.
    std::uint64_t reads() const { return reads_.load(std::memory_order_acquire); }
    // Samples passed over at the writer's request.
    std::uint64_t skipped() const { return skipped_.load(std::memory_order_acquire); }

  private:
    std::array<std::int16_t, SOUND_QUEUE_CAPACITY> ring_{};
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<std::int64_t> last_read_ns_{0};
    std::atomic<std::size_t> last_read_count_{0};
    std::atomic<std::uint64_t> missing_{0};
    std::atomic<std::size_t> skip_{0};
    std::atomic<std::uint64_t> skipped_{0};
    std::atomic<std::uint64_t> reads_{0};
};

// Seconds of sound not yet played: the queued samples plus what remains of the latest read, which
// the device plays out at `rate` samples a second from the moment of the read.
double sound_lead_seconds(std::size_t queued, std::size_t last_read_count,
                          std::int64_t ns_since_read, double rate);

} // namespace md::realtime
