// The check the key tests share: a key's stroke has the PC's make code and queue entry.
#pragma once

#include "platform/pc_key_map.h"

#include <gtest/gtest.h>

#include <optional>

namespace md::test {

// `entry` is AH << 8 | AL, or -1 where the keyboard service queues nothing.
inline void expect_stroke(const std::optional<platform::PcStroke>& stroke, std::uint8_t make,
                          int entry) {
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->make, make);
    if (entry < 0) {
        EXPECT_FALSE(stroke->entry);
    } else {
        ASSERT_TRUE(stroke->entry);
        EXPECT_EQ(stroke->entry->scan_code, entry >> 8);
        EXPECT_EQ(stroke->entry->character, entry & 0xFF);
    }
}

} // namespace md::test
