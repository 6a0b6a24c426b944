// The ring between the frame loop and the device thread, and the lead estimate.
#include "realtime/sound_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace md::realtime {
namespace {

TEST(SoundQueue, ReadsWhatWasWrittenInOrderAndZerosWhereItRunsDry) {
    SoundQueue q;
    const std::int16_t in[5] = {1, -2, 3, -4, 5};
    EXPECT_EQ(q.write(in, 5), 5u);
    std::int16_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // The return value is the shortfall, not the number delivered: five samples meet a request for
    // eight, so it is 3, and the last three places get silence instead of keeping their 9s.
    EXPECT_EQ(q.read(out, 8, 42), 3u) << "three samples missing";
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 8),
              (std::vector<std::int16_t>{1, -2, 3, -4, 5, 0, 0, 0}));
    EXPECT_EQ(q.missing(), 3u);
    EXPECT_EQ(q.last_read_ns(), 42);
    EXPECT_EQ(q.last_read_count(), 8u);
}

TEST(SoundQueue, NothingCountsAsMissingBeforeTheFirstWrite) {
    SoundQueue q;
    std::int16_t out[16];
    q.read(out, 16, 0);
    EXPECT_EQ(q.missing(), 0u);
}

TEST(SoundQueue, AFullQueueDropsTheExcess) {
    SoundQueue q;
    std::vector<std::int16_t> big(SOUND_QUEUE_CAPACITY + 100, 7);
    // write returns how many samples it took. The exact capacity fits, so no slot is held back to
    // tell a full ring from an empty one.
    EXPECT_EQ(q.write(big.data(), big.size()), SOUND_QUEUE_CAPACITY);
    EXPECT_EQ(q.write(big.data(), 1), 0u);
    EXPECT_EQ(q.queued(), SOUND_QUEUE_CAPACITY);
}

TEST(SoundQueue, AWriterAndAReaderThreadPassEverySampleInOrder) {
    SoundQueue q;
    constexpr int TOTAL = 1'000'000;
    std::thread reader([&] {
        std::int16_t buf[480];
        int expected = 0, wrong = 0;
        while (expected < TOTAL) {
            // Asking for no more than is queued keeps read from padding with zeros, which would be
            // compared as samples. This is the only reader, so the queue can only grow between the
            // two calls.
            const std::size_t want = std::min<std::size_t>(480, q.queued());
            if (want == 0) {
                std::this_thread::yield();
                continue;
            }
            q.read(buf, want, 0);
            for (std::size_t i = 0; i < want; ++i, ++expected) {
                // The counter runs to a million but a sample has 16 bits. Both threads narrow it
                // the same way, so 32768 is written and expected as -32768.
                if (buf[i] != static_cast<std::int16_t>(expected)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    });
    std::int16_t block[686];
    for (int next = 0; next < TOTAL;) {
        const int n = std::min(686, TOTAL - next);
        for (int i = 0; i < n; ++i) block[i] = static_cast<std::int16_t>(next + i);
        // Only the accepted samples advance next. When the ring takes part of a block, the rest is
        // generated again in the next round and no number is skipped.
        next += static_cast<int>(q.write(block, static_cast<std::size_t>(n)));
        if (q.queued() > SOUND_QUEUE_CAPACITY / 2) std::this_thread::yield();
    }
    reader.join();
}

TEST(SoundQueue, LeadCountsTheQueueAndWhatIsLeftOfTheLatestRead) {
    constexpr double RATE = 48000;
    EXPECT_DOUBLE_EQ(sound_lead_seconds(480, 480, 0, RATE), 0.020)
        << "just read: all still to play";
    EXPECT_DOUBLE_EQ(sound_lead_seconds(480, 480, 5'000'000, RATE), 0.015);
    // The 480 samples read last 10 ms at 48000 Hz. After 50 ms their share stops at zero instead
    // of going negative, and the 480 still queued give 0.010.
    EXPECT_DOUBLE_EQ(sound_lead_seconds(480, 480, 50'000'000, RATE), 0.010) << "read played out";
    EXPECT_DOUBLE_EQ(sound_lead_seconds(0, 0, 0, RATE), 0.0);
}

} // namespace
} // namespace md::realtime
