// The ring's positions only grow; their difference is the fill. The writer publishes samples with
// a release store of its position, the reader frees room with a release store of its own.
#include "realtime/sound_queue.h"

#include <algorithm>

namespace md::realtime {
namespace {

// Turns an ever-growing position into a ring slot: position 16389 lands in slot 5.
constexpr std::size_t MASK = SOUND_QUEUE_CAPACITY - 1;
static_assert((SOUND_QUEUE_CAPACITY & MASK) == 0, "the capacity is a power of two");

} // namespace

std::size_t SoundQueue::write(const std::int16_t* samples, std::size_t count) {
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    // Pairs with the release store in read: slots counted as room have already been copied out, so
    // overwriting them is harmless.
    const std::uint64_t r = read_.load(std::memory_order_acquire);
    const std::size_t room = SOUND_QUEUE_CAPACITY - static_cast<std::size_t>(w - r);
    const std::size_t n = std::min(count, room);
    for (std::size_t i = 0; i < n; ++i) ring_[(w + i) & MASK] = samples ? samples[i] : 0;
    // Must follow the copying: a reader that sees the new position also sees the samples below it.
    written_.store(w + n, std::memory_order_release);
    return n;
}

void SoundQueue::write_silence(std::size_t count) {
    write(nullptr, count);
}

std::size_t SoundQueue::queued() const {
    // The read position is loaded first. As both only grow, the write position loaded after it
    // cannot be smaller; the other order could wrap the difference to a huge count.
    const std::uint64_t r = read_.load(std::memory_order_acquire);
    const std::uint64_t w = written_.load(std::memory_order_acquire);
    return static_cast<std::size_t>(w - r);
}

std::size_t SoundQueue::read(std::int16_t* out, std::size_t count, std::int64_t now_ns) {
    std::uint64_t r = read_.load(std::memory_order_relaxed);
    const std::uint64_t w = written_.load(std::memory_order_acquire);
    // The exchange clears the request, so it applies once, capped at what is queued: a skip of 500
    // with 300 queued passes over 300 and forgets the rest.
    const std::uint64_t skip =
        std::min<std::uint64_t>(skip_.exchange(0, std::memory_order_acq_rel), w - r);
    if (skip != 0) skipped_.fetch_add(skip, std::memory_order_acq_rel);
    r += skip;
    const std::size_t n = std::min(count, static_cast<std::size_t>(w - r));
    for (std::size_t i = 0; i < n; ++i) out[i] = ring_[(r + i) & MASK];
    std::fill(out + n, out + count, std::int16_t{0});
    // One store frees both the skipped and the copied slots, after the copying is done.
    read_.store(r + n, std::memory_order_release);
    if (w != 0 && n < count) missing_.fetch_add(count - n, std::memory_order_acq_rel);
    last_read_count_.store(count, std::memory_order_release);
    last_read_ns_.store(now_ns, std::memory_order_release);
    reads_.fetch_add(1, std::memory_order_acq_rel);
    return count - n;
}

double sound_lead_seconds(std::size_t queued, std::size_t last_read_count,
                          std::int64_t ns_since_read, double rate) {
    // At 48,000 samples a second, a read of 480 made 4 ms ago has 288 left to play; with 720
    // queued the lead is 1008 / 48,000 = 0.021 s. A read already played out counts as zero, not as
    // negative sound.
    const double playing =
        static_cast<double>(last_read_count) -
        static_cast<double>(std::max<std::int64_t>(ns_since_read, 0)) * rate / 1e9;
    return (static_cast<double>(queued) + std::max(playing, 0.0)) / rate;
}

} // namespace md::realtime
