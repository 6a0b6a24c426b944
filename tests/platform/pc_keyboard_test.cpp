// The key queue's bound, typematic repeat, and the codes the keyboard service hands out.
#include "platform/pc_keyboard.h"

#include <gtest/gtest.h>

namespace md::platform {
namespace {

TEST(PcKeyboard, QueueHoldsFifteenKeysAndDropsFurtherOnes) {
    PcKeyboard kb;
    const PcKey a = *pc_key_named("a");
    const PcKey b = *pc_key_named("b");
    for (int i = 0; i < 15; ++i) kb.press(a);
    kb.press(b); // dropped: the queue is full
    // The drop concerns the queue only: the last scan code still moves on to b.
    EXPECT_EQ(kb.last_scan_code(), b.entry.scan_code) << "the port still sees the key";
    int n = 0;
    // Each read takes one entry out, which ends the loop. Finding only a's code shows that b did
    // not replace an older key.
    while (kb.key_available()) {
        EXPECT_EQ(kb.read_key().scan_code, a.entry.scan_code);
        ++n;
    }
    EXPECT_EQ(n, 15);
}

TEST(PcKeyboard, HeldKeyRepeatsAfterHalfASecondThenTenTimesASecond) {
    PcKeyboard kb;
    const PcKey down = *pc_key_named("down");
    kb.press(down);
    std::vector<int> queued_at;
    // The press itself queues one key before frame 1. The first repeat comes after 35 frames and
    // the next ones every 7, which at 70 frames a second is half a second and a tenth.
    for (int frame = 1; frame <= 50; ++frame) {
        const int before = kb.queued();
        kb.advance_frame();
        if (kb.queued() > before) queued_at.push_back(frame);
    }
    EXPECT_EQ(queued_at, (std::vector<int>{35, 42, 49}));
    kb.release(down);
    // A release reports the make code with the high bit set, here 0xD0.
    EXPECT_EQ(kb.last_scan_code(), 0x50 | 0x80);
    for (int frame = 0; frame < 100; ++frame) kb.advance_frame();
    // One press and three repeats make 4, well below the bound of 15, so a full queue cannot be
    // what stops the count.
    EXPECT_EQ(kb.queued(), 4) << "a released key stops repeating";
}

TEST(PcKeyboard, QueueEntriesAreTheKeyboardServiceCodes) {
    struct Case {
        const char* name;
        std::uint8_t al, ah;
    };
    // The arrows carry character 0, so only the scan code tells them apart.
    const Case cases[] = {{"enter", 13, 0x1C}, {"esc", 27, 0x01},   {"up", 0, 0x48},
                          {"down", 0, 0x50},   {"q", 'q', 0x10},    {"0", '0', 0x0B},
                          {"9", '9', 0x0A},    {"space", ' ', 0x39}};
    for (const Case& c : cases) {
        const auto key = pc_key_named(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(key->entry.character, c.al) << c.name;
        EXPECT_EQ(key->entry.scan_code, c.ah) << c.name;
    }
    EXPECT_FALSE(pc_key_named("f1"));
}

} // namespace
} // namespace md::platform
