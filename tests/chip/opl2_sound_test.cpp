// The chip core against the chip's published behaviour: pitch, multipliers, total level and key
// scale level, the four waveforms and the waveform-select rule, feedback, both connections, the
// output stage and the status value.
#include "voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace md::test {
namespace {

// Level of the carrier sine after its attack, in dB relative to total level 0.
double level_db(Voice v) {
    chip::Opl2 ref = chip_with(Voice{.block = v.block, .fnum = v.fnum});
    key(ref, v, true);
    auto loud = render(ref, 20000);
    chip::Opl2 chip = chip_with(v);
    key(chip, v, true);
    auto x = render(chip, 20000);
    return db(rms(x, 1000, 20000) / rms(loud, 1000, 20000));
}

TEST(Opl2Pitch, FollowsFnumberAndBlock) {
    const struct {
        int block, fnum;
    } cases[] = {{0, 0x3FF}, {1, 0x2AB}, {2, 0x240}, {3, 0x1F0},
                 {4, 0x244}, {5, 0x101}, {6, 0x2D0}, {7, 0x3FF}};
    for (auto c : cases) {
        Voice v{.block = c.block, .fnum = c.fnum};
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        auto x = render(chip, 49716);
        double expected = c.fnum * RATE / std::pow(2.0, 20 - c.block);
        EXPECT_NEAR(frequency(x, 100, x.size()) / expected, 1.0, 0.001)
            << "block " << c.block << " F " << c.fnum;
    }
}

TEST(Opl2Pitch, MultipliersScaleThePitch) {
    const double ratio[16] = {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15};
    for (int m = 0; m < 16; ++m) {
        Voice v{.block = 3, .fnum = 0x244};
        v.car_20 = static_cast<std::uint8_t>(0x20 | m);
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        auto x = render(chip, 49716);
        EXPECT_NEAR(frequency(x, 100, x.size()) / (220.0 * ratio[m]), 1.0, 0.001) << "MULT " << m;
    }
}

TEST(Opl2Level, TotalLevelIsThreeQuartersOfADecibelPerStep) {
    for (int tl : {1, 4, 8, 16, 32, 48}) {
        Voice v;
        v.car_40 = static_cast<std::uint8_t>(tl);
        EXPECT_NEAR(level_db(v), -0.75 * tl, tl < 40 ? 0.1 : 0.2) << "TL " << tl;
    }
    Voice v;
    v.car_40 = 63;
    EXPECT_NEAR(level_db(v), -47.25, 0.4);
}

TEST(Opl2Level, KeyScaleLevelFieldIsReadBitReversed) {
    // Field 1 = 3 dB, 2 = 1.5 dB, 3 = 6 dB per octave, from 21 dB at the top of block 7.
    const struct {
        int block, field;
        double db;
    } cases[] = {{6, 1, -16.875}, {6, 2, -8.4375}, {6, 3, -33.75}, {6, 0, 0.0},
                 {1, 1, -1.875},  {1, 2, -0.9375}, {1, 3, -3.75},  {0, 3, 0.0}};
    for (auto c : cases) {
        Voice v{.block = c.block, .fnum = 0x300};
        v.car_40 = static_cast<std::uint8_t>(c.field << 6);
        EXPECT_NEAR(level_db(v), c.db, 0.15) << "block " << c.block << " KSL " << c.field;
    }
}

// One period (1024 phase steps) of a carrier at block 1 F 0x200, whose phase moves one step per
// sample, indexed by phase; the modulator cannot disturb it (half sine at full attenuation).
std::vector<int> period_of(chip::Opl2& chip) {
    auto x = render(chip, 3 * 1024);
    std::vector<int> p(1024);
    // The output sample 2 + i after the key-on write has phase step i (mod 1024).
    for (int i = 1024; i < 2048; ++i) p[i % 1024] = x[2 + i];
    return p;
}

Voice waveform_voice(int wave) {
    Voice v{.block = 1, .fnum = 0x200};
    v.mod_e0 = 1;
    v.car_40 = 25; // below 512 the output stage passes every value unchanged
    v.car_e0 = static_cast<std::uint8_t>(wave);
    return v;
}

TEST(Opl2Waveform, TheFourWaveformsAreCutFromTheSine) {
    std::vector<int> w[4];
    for (int ws = 0; ws < 4; ++ws) {
        Voice v = waveform_voice(ws);
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        w[ws] = period_of(chip);
    }
    EXPECT_GT(w[0][256], 400);
    for (int i = 0; i < 512; ++i) {
        EXPECT_EQ(w[0][i + 512], ~w[0][i]) << "sine's negative half is the bit inversion, " << i;
        EXPECT_EQ(w[1][i], w[0][i]) << i;
        EXPECT_EQ(w[1][i + 512], 0) << "half sine is silent in the negative half, " << i;
        EXPECT_EQ(w[2][i], w[0][i]) << i;
        EXPECT_EQ(w[2][i + 512], w[0][i]) << "absolute sine repeats the positive half, " << i;
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(w[3][i], w[0][i]) << i;
        EXPECT_EQ(w[3][i + 256], 0) << "pulse sine is silent in the second quarter, " << i;
        EXPECT_EQ(w[3][i + 512], w[0][i]) << i;
        EXPECT_EQ(w[3][i + 768], 0) << i;
    }
}

TEST(Opl2Waveform, WritesAreLostWhileWaveformSelectIsOff) {
    Voice v = waveform_voice(1);
    chip::Opl2 chip = chip_with(v);
    key(chip, v, true);
    auto negative_half_silent = [&] {
        auto p = period_of(chip);
        for (int i = 512; i < 1024; ++i)
            if (p[i] != 0) return false;
        return true;
    };
    auto second_quarter_silent = [&] {
        auto p = period_of(chip);
        for (int i = 256; i < 512; ++i)
            if (p[i] != 0) return false;
        return true;
    };
    ASSERT_TRUE(negative_half_silent());
    chip::opl2_write(chip, 0x01, 0x00); // clear: the half sine stays
    EXPECT_TRUE(negative_half_silent());
    chip::opl2_write(chip, 0xE3, 2); // ignored
    EXPECT_TRUE(negative_half_silent());
    chip::opl2_write(chip, 0x01, 0x20); // set again: the lost write does not come back
    EXPECT_TRUE(negative_half_silent());
    EXPECT_FALSE(second_quarter_silent());
    chip::opl2_write(chip, 0xE3, 3); // taken
    EXPECT_TRUE(second_quarter_silent());
    EXPECT_FALSE(negative_half_silent());
}

// Share of a signal's energy outside its fundamental `hz`.
double distortion(const std::vector<std::int16_t>& x, std::size_t from, std::size_t n, double hz) {
    std::complex<double> acc = 0;
    double total = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        acc += double(x[i]) * std::polar(1.0, -2.0 * M_PI * hz * double(i) / RATE);
        total += double(x[i]) * double(x[i]);
    }
    double fundamental = 2.0 * std::norm(acc) / double(n);
    return 1.0 - fundamental / total;
}

TEST(Opl2Feedback, MoreFeedbackBrightensTheModulator) {
    // The modulator heard alone (connection 1) at block 4 F 0x200: 388.4 Hz, 128 samples a cycle.
    double hz = 0x200 * RATE / (1 << 16);
    double previous = -1;
    for (int fb = 0; fb <= 5; ++fb) {
        Voice v{.block = 4, .fnum = 0x200};
        v.mod_20 = 0x21;
        v.mod_40 = 0x00;
        v.mod_60 = 0xF0;
        v.car_60 = 0x00; // the carrier never sounds
        v.car_e0 = 1;    // and, as a half sine, adds not even the idle residual
        v.c0 = static_cast<std::uint8_t>(fb << 1 | 1);
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        auto x = render(chip, 20000);
        double d = distortion(x, 1024, 128 * 100, hz);
        if (fb == 0) {
            EXPECT_LT(d, 1e-4);
        }
        EXPECT_GT(d, previous) << "feedback " << fb;
        previous = d;
    }
}

TEST(Opl2Connection, AdditiveSumsBothOperators) {
    Voice both{.block = 4, .fnum = 0x244};
    both.mod_20 = 0x21;
    both.mod_40 = 34;
    both.mod_60 = 0xF0;
    both.car_20 = 0x23;
    both.car_40 = 34;
    both.c0 = 0x01;
    Voice mod_alone = both, car_alone = both;
    mod_alone.car_60 = 0x00, mod_alone.car_e0 = 1; // silent operators output exactly 0
    car_alone.mod_60 = 0x00, car_alone.mod_e0 = 1;
    auto play = [](const Voice& v) {
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        return render(chip, 5000);
    };
    auto x = play(both), m = play(mod_alone), c = play(car_alone);
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(x[i], m[i] + c[i]) << i;
    EXPECT_GT(rms(m, 100, 5000), 100.0);
    EXPECT_GT(rms(c, 100, 5000), 100.0);
}

TEST(Opl2Connection, FrequencyModulationHearsOnlyTheCarrier) {
    Voice v{.block = 4, .fnum = 0x244};
    v.mod_20 = 0x21;
    v.mod_40 = 0;
    v.mod_60 = 0xF0;
    v.car_60 = 0x00; // carrier never sounds
    v.car_e0 = 1;
    chip::Opl2 chip = chip_with(v);
    key(chip, v, true);
    auto silent = render(chip, 5000);
    for (auto s : silent) ASSERT_EQ(s, 0);

    double hz = 0x244 * RATE / (1 << 16);
    Voice pure{.block = 4, .fnum = 0x244};
    Voice fm = pure;
    fm.mod_40 = 10;
    fm.mod_60 = 0xF0;
    auto play = [](const Voice& voice) {
        chip::Opl2 c = chip_with(voice);
        key(c, voice, true);
        return render(c, 20000);
    };
    // 113 samples is one cycle to 0.01%: 130 cycles.
    EXPECT_LT(distortion(play(pure), 1000, 113 * 130, hz), 0.01);
    EXPECT_GT(distortion(play(fm), 1000, 113 * 130, hz), 0.3);
}

TEST(Opl2Output, DacKeepsTenMantissaBitsRoundingDown) {
    const struct {
        int in, out;
    } cases[] = {{0, 0},         {511, 511},       {-512, -512},     {512, 512},
                 {513, 512},     {-513, -514},     {1023, 1022},     {4084, 4080},
                 {-4085, -4088}, {16447, 16384},   {-16385, -16448}, {32767, 32704},
                 {40000, 32704}, {-40000, -32768}, {-1, -1},         {2047, 2044}};
    for (auto c : cases) EXPECT_EQ(chip::dac_quantise(c.in), c.out) << c.in;
}

TEST(Opl2Output, NineFullChannelsClamp) {
    chip::Opl2 chip;
    chip::opl2_reset(chip);
    for (int ch = 0; ch < 9; ++ch) {
        int car = chip::OPERATOR_OFFSETS[ch] + 3;
        chip::opl2_write(chip, static_cast<std::uint8_t>(0x20 + car), 0x21);
        chip::opl2_write(chip, static_cast<std::uint8_t>(0x60 + car), 0xF0);
        chip::opl2_write(chip, static_cast<std::uint8_t>(0x40 + chip::OPERATOR_OFFSETS[ch]), 0x3F);
        chip::opl2_write(chip, static_cast<std::uint8_t>(0xA0 + ch), 0x44);
    }
    render(chip, chip::MAX_TAKE_DELAY); // every voice in before the keys go on
    for (int ch = 0; ch < 9; ++ch)
        chip::opl2_write(chip, static_cast<std::uint8_t>(0xB0 + ch), 0x32);
    auto x = render(chip, 2000);
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), 32704);
    EXPECT_EQ(*std::min_element(x.begin(), x.end()), -32768);
}

TEST(Opl2Status, PresentChipReadsBitSixClear) {
    chip::Opl2 chip;
    chip::opl2_reset(chip);
    chip::opl2_write(chip, 0x02, 0x01);
    EXPECT_EQ(chip::opl2_status(chip) & 0x40, 0);
    EXPECT_EQ(chip::opl2_status(chip) & 0xE0, 0);
}

} // namespace
} // namespace md::test

namespace md::test {
namespace {

// Channel 1 gets the voice `v` at another pitch, keyed, beside whatever channel 0 does.
void key_channel_1(chip::Opl2& chip, const Voice& v, int fnum) {
    const std::uint8_t mod[] = {v.mod_20, v.mod_40, v.mod_60, v.mod_80, v.mod_e0};
    const std::uint8_t car[] = {v.car_20, v.car_40, v.car_60, v.car_80, v.car_e0};
    const std::uint8_t bases[] = {0x20, 0x40, 0x60, 0x80, 0xE0};
    for (int i = 0; i < 5; ++i) {
        chip::opl2_write(chip, static_cast<std::uint8_t>(bases[i] + 0x01), mod[i]);
        chip::opl2_write(chip, static_cast<std::uint8_t>(bases[i] + 0x04), car[i]);
    }
    chip::opl2_write(chip, 0xC1, v.c0);
    chip::opl2_write(chip, 0xA1, static_cast<std::uint8_t>(fnum & 0xFF));
    chip::opl2_write(chip, 0xB1, static_cast<std::uint8_t>(0x20 | (v.block << 2) | (fnum >> 8)));
}

// A channel left out of the sum takes nothing else with it: the output is sample for sample what
// the other channel makes alone, for both connections (the additive one sums the modulator too).
TEST(Opl2HeardChannels, ALeftOutChannelIsExactlyAbsentFromTheSum) {
    for (std::uint8_t c0 : {std::uint8_t{0x00}, std::uint8_t{0x01}}) {
        Voice v{.mod_40 = 0x10, .c0 = c0};
        chip::Opl2 alone = chip_with(v);
        key(alone, v, true);
        const auto expected = render(alone, 8000);

        chip::Opl2 both = chip_with(v);
        key_channel_1(both, v, 0x1B0);
        key(both, v, true);
        both.heard_channels = chip::ALL_CHANNELS_HEARD & ~2u;
        EXPECT_EQ(render(both, 8000), expected) << "connection " << int(c0);

        chip::Opl2 heard = chip_with(v);
        key_channel_1(heard, v, 0x1B0);
        key(heard, v, true);
        EXPECT_NE(render(heard, 8000), expected) << "connection " << int(c0);
    }
}

} // namespace
} // namespace md::test
