/*
 * Checks DAC writes, three bytes to an entry, and the scaling of six-bit components to eight bits.
 */
#include "platform/video_state.h"

#include <gtest/gtest.h>

namespace md::platform {
namespace {

TEST(VideoState, DacIndexAdvancesPerEntryAndWrapsAfter255) {
    VideoState v;
    dac_set_index(v, 255);
    // Entry 255 begins at byte 3 * 255 = 765; the second triple wraps to byte 0 and leaves the
    // position at 3.
    const std::uint8_t bytes[6] = {1, 2, 3, 70, 5, 6}; // 70 shows as its low six bits
    dac_write(v, bytes, 6);
    EXPECT_EQ(v.dac[765], 1);
    EXPECT_EQ(v.dac[767], 3);
    EXPECT_EQ(v.dac[0], 70 & 63);
    EXPECT_EQ(v.dac[2], 6);
    EXPECT_EQ(v.dac_position, 3);
}

TEST(VideoState, DacComponentExpandsTo8Bits) {
    EXPECT_EQ(dac_to_8bit(0), 0);
    EXPECT_EQ(dac_to_8bit(63), 255);
    // 32 of 63 is about 129.5 of 255, expected as 130.
    EXPECT_EQ(dac_to_8bit(32), 130);
}

} // namespace
} // namespace md::platform
