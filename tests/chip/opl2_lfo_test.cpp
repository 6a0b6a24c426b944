// The chip's two LFOs: tremolo (a 210-step triangle every 64 samples, 1.1 or 4.9 dB deep) and
// vibrato (eight phases of 1024 samples, scaled by the top F-number bits, doubled by 0xBD bit 6).
#include "voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace md::test {
namespace {

TEST(Opl2Tremolo, DepthAndRate) {
    for (bool deep : {false, true}) {
        Voice v{.block = 4, .fnum = 0x200}; // 128 samples a cycle
        v.car_20 = 0xA1;
        chip::Opl2 chip = chip_with(v);
        chip::opl2_write(chip, 0xBD, deep ? 0x80 : 0x00);
        key(chip, v, true);
        auto x = render(chip, 3 * 13440);
        // Level per 128-sample cycle over two tremolo periods of 105 cycles.
        std::vector<double> level;
        for (std::size_t c = 1; c + 1 < x.size() / 128; ++c)
            level.push_back(db(rms(x, 128 * c, 128 * (c + 1))));
        auto [lo, hi] = std::minmax_element(level.begin(), level.end());
        EXPECT_NEAR(*hi - *lo, deep ? 4.875 : 1.125, 0.15) << "deep " << deep;
        // The quietest cycle comes back 105 cycles (13440 samples, 3.70 Hz) later.
        std::size_t quiet = static_cast<std::size_t>(lo - level.begin()) % 105;
        EXPECT_NEAR(level[quiet + 105], level[quiet], 0.05);
        EXPECT_GT(level[quiet + 52] - level[quiet], deep ? 4.0 : 0.8);
    }
}

TEST(Opl2Vibrato, DepthAndRate) {
    for (bool deep : {false, true}) {
        Voice v{.block = 4, .fnum = 0x3C0}; // 728 Hz
        v.car_20 = 0x61;
        chip::Opl2 chip = chip_with(v);
        chip::opl2_write(chip, 0xBD, deep ? 0x40 : 0x00);
        key(chip, v, true);
        // The vibrato counter comes round to phase 0 this many samples after the reset.
        const std::size_t start = chip::VIBRATO_PERIOD - chip::VIBRATO_START;
        auto x = render(chip, start + 3 * 8192);
        // Pitch in cents against the plain note, per vibrato phase (1024 samples each).
        double plain = 0x3C0 * RATE / (1 << 16);
        std::vector<double> cents;
        for (std::size_t p = 0; p < 24; ++p)
            cents.push_back(
                1200 *
                std::log2(frequency(x, start + 1024 * p + 8, start + 1024 * (p + 1)) / plain));
        auto [lo, hi] = std::minmax_element(cents.begin(), cents.end());
        // 0x3C0 >> 7 = 7 F-number steps at the deep depth (12.6 cents), 3 at the shallow.
        EXPECT_NEAR(*hi, deep ? 12.6 : 5.4, 1.0);
        EXPECT_NEAR(*lo, deep ? -12.6 : -5.4, 1.0);
        for (std::size_t p = 0; p < 16; ++p)
            EXPECT_NEAR(cents[p + 8], cents[p], 0.5) << "period of 8192 samples (6.07 Hz)";
        EXPECT_NEAR(cents[0], 0.0, 0.5);
        EXPECT_NEAR(cents[4], 0.0, 0.5);
    }
}

TEST(Opl2Vibrato, OnlyOperatorsWithVibratoMove) {
    Voice v{.block = 4, .fnum = 0x3C0};
    chip::Opl2 chip = chip_with(v);
    chip::opl2_write(chip, 0xBD, 0x40);
    key(chip, v, true);
    auto x = render(chip, 8192);
    double f0 = frequency(x, 2048, 3072), f1 = frequency(x, 6144, 7168);
    EXPECT_NEAR(f0 / f1, 1.0, 1e-4);
}

} // namespace
} // namespace md::test
