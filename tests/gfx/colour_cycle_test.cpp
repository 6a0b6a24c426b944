// The colour cycle of DAC entries 248 and 249.
#include "gfx/colour_cycle.h"

#include "support/recording_vga.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::gfx {
namespace {

// The built-in CYCLE_COLOURS (tools/bake/fixed_tables.h); only the stepping matters here.
const ColourSet CYCLE = {10, 0,  7,  20, 5,  7,  30, 15, 10, 45, 25, 10, 50, 38, 15, 55,
                         48, 25, 60, 60, 45, 55, 60, 60, 50, 50, 55, 35, 45, 50, 25, 35,
                         45, 20, 22, 40, 14, 12, 30, 10, 5,  20, 5,  3,  14, 0,  0,  0};

// Gives the six bytes of one upload: the entry's red, green and blue for DAC entry 248, then the
// same again for 249.
std::vector<std::uint8_t> twice(int entry) {
    const std::uint8_t* c = CYCLE.data() + 3 * entry;
    return {c[0], c[1], c[2], c[0], c[1], c[2]};
}

TEST(ColourCycle, ChangesEverySecondFrameStartingWithEntryOne) {
    test::RecordingVga vga;
    ColourCycle cycle;
    Palette menu{};
    std::vector<int> entries_used;
    for (int frame = 1; frame <= 64; ++frame) {
        // Comparing the write count before and after the call shows whether this very frame wrote
        // anything.
        const std::size_t before = vga.dac_writes.size();
        cycle_colours_step(cycle, vga, menu, 0, CYCLE);
        if (frame % 2 == 1) {
            EXPECT_EQ(vga.dac_writes.size(), before) << frame;
            continue;
        }
        ASSERT_EQ(vga.dac_writes.size(), before + 1) << frame;
        EXPECT_EQ(vga.dac_writes.back().first, 248);
        // Frame 2 gives entry 1, frame 30 gives 15 and frame 32 wraps to 0, so the 64 frames go
        // round the set twice.
        const int entry = (frame / 2) % 16;
        EXPECT_EQ(vga.dac_writes.back().bytes, twice(entry)) << frame;
        entries_used.push_back(entry);
    }
    EXPECT_EQ(entries_used.front(), 1); // (20, 5, 7)
    EXPECT_EQ(entries_used[15], 0);     // the 16th change: (10, 0, 7)
    EXPECT_EQ(menu, Palette{});         // the palette is not touched while browsing
}

TEST(ColourCycle, DuringTheExitFadeTheColourGoesIntoTheMenuPalette) {
    test::RecordingVga vga;
    ColourCycle cycle;
    Palette menu{};
    menu.fill(33);
    // Two calls make one change, because the first of each pair only counts. The fade argument is
    // 0 here, so the colour goes to the DAC.
    cycle_colours_step(cycle, vga, menu, 0, CYCLE);
    cycle_colours_step(cycle, vga, menu, 0, CYCLE); // entry 1 to the DAC
    // Only the log of writes is emptied; the DAC contents stay and are read back at the end.
    vga.dac_writes.clear();
    cycle_colours_step(cycle, vga, menu, 4, CYCLE);
    cycle_colours_step(cycle, vga, menu, 4, CYCLE); // entry 2 into the palette
    EXPECT_TRUE(vga.dac_writes.empty());
    // Bytes 744 to 749 are entries 248 and 249 at three bytes each. The 33s on either side show
    // that nothing next to them was touched.
    EXPECT_EQ(std::vector<std::uint8_t>(menu.begin() + 744, menu.begin() + 750), twice(2));
    EXPECT_EQ(menu[743], 33);
    EXPECT_EQ(menu[750], 33);
    // The DAC still holds entry 1 from before the fade, since the later change went into the
    // palette alone.
    EXPECT_EQ(vga.dac_entry(248), (std::vector<std::uint8_t>{20, 5, 7}));
}

TEST(ColourCycle, IndexWrapsAt65536OntoEntryZero) {
    test::RecordingVga vga;
    // The counter starts one call short of a change, so a single step advances the index. 65535 %
    // 16 is 15, so wrapping to 0 carries on the sequence without a jump.
    ColourCycle cycle{1, 65535};
    Palette menu{};
    cycle_colours_step(cycle, vga, menu, 0, CYCLE);
    EXPECT_EQ(cycle.cycle_index, 0);
    EXPECT_EQ(vga.dac_writes.back().bytes, twice(0));
}

} // namespace
} // namespace md::gfx
