// When a write reaches each operator slot: the first output sample a total level change moves,
// by channel and by the point of the sample period the write arrives at, and the queue that
// holds writes on their way to the slots.
#include "voice.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::test {
namespace {

// A sounding carrier on `channel` (connection 0, silent modulator), then a total level change
// of that carrier arriving at master clock `arrival` of sample 1000's period. Returns the first
// sample that differs from the same run without the change, counted from 1000.
long first_changed_sample(int channel, int arrival) {
    auto run = [&](bool change) {
        chip::Opl2 chip;
        chip::opl2_reset(chip);
        int car = chip::OPERATOR_OFFSETS[static_cast<std::size_t>(channel)] + 3;
        chip::opl2_write(chip, 0x01, 0x20);
        chip::opl2_write(chip, static_cast<std::uint8_t>(0x20 + car), 0x21);
        chip::opl2_write(chip, static_cast<std::uint8_t>(0x60 + car), 0xF0);
        chip::opl2_write(chip, static_cast<std::uint8_t>(0xA0 + channel), 0x44);
        std::vector<std::int16_t> out = render(chip, chip::MAX_TAKE_DELAY); // the voice is in
        chip::opl2_write(chip, static_cast<std::uint8_t>(0xB0 + channel), 0x32);
        std::vector<std::int16_t> sounding = render(chip, 1000 - chip::MAX_TAKE_DELAY);
        out.insert(out.end(), sounding.begin(), sounding.end());
        if (change) chip::opl2_write(chip, static_cast<std::uint8_t>(0x40 + car), 0x10, arrival);
        std::vector<std::int16_t> rest = render(chip, 50);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    std::vector<std::int16_t> plain = run(false), changed = run(true);
    for (std::size_t i = 1000; i < plain.size(); ++i)
        if (plain[i] != changed[i]) return static_cast<long>(i) - 1000;
    return -1;
}

TEST(Opl2SlotTiming, AWriteReachesEachSlotAtItsTurnInTheSample) {
    // Channel 0's carrier has its turn at clock 12 of the period, channel 3's at 36, channel 6's
    // at 60. A write arriving before a slot's turn is taken in that sample, one arriving after it
    // in the next; the recordings' writes arrive at DEFAULT_ARRIVAL.
    const struct {
        int channel, arrival;
        long first;
    } cases[] = {
        {0, chip::DEFAULT_ARRIVAL, 3},
        {3, chip::DEFAULT_ARRIVAL, 2},
        {6, chip::DEFAULT_ARRIVAL, 3},
        {0, 0, 2},
        {0, 12, 2},
        {0, 13, 3},
        {3, 36, 2},
        {3, 37, 3},
        {6, 60, 3},
        {6, 61, 4},
    };
    for (auto c : cases)
        EXPECT_EQ(first_changed_sample(c.channel, c.arrival), c.first)
            << "channel " << c.channel << " arrival " << c.arrival;
}

TEST(Opl2SlotTiming, WritesOnTheirWayKeepTheirOrderAndAreNeverLost) {
    // Far more writes in one sample than the queue holds: each still reaches its slot, the last
    // value of a register last.
    chip::Opl2 chip;
    chip::opl2_reset(chip);
    for (int i = 0; i < 3 * chip::PENDING_WRITES_MAX; ++i)
        chip::opl2_write(chip, 0x43, static_cast<std::uint8_t>(i & 0x3F));
    chip::opl2_write(chip, 0xB3, 0x2A); // a channel register, two slots at different samples
    render(chip, chip::MAX_TAKE_DELAY + 1);
    EXPECT_EQ(chip.pending_count, 0);
    EXPECT_EQ(chip.views[1][0x43], (3 * chip::PENDING_WRITES_MAX - 1) & 0x3F);
    EXPECT_EQ(chip.views[6][0xB3], 0x2A);
    EXPECT_EQ(chip.views[7][0xB3], 0x2A);
    EXPECT_EQ(chip.regs[0x43], (3 * chip::PENDING_WRITES_MAX - 1) & 0x3F);
}

} // namespace
} // namespace md::test
