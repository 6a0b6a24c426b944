// The envelope generator against the chip's timing: attack, decay and release rates, key scale
// rate, the two envelope types, key-off, the retrigger, and silence after reset and release.
#include "chip/opl2_tables.h"
#include "voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace md::test {
namespace {

constexpr int CARRIER = 1; // channel 0's carrier slot

// Samples from now until the carrier's envelope satisfies `done` (counting the sample that
// gets it there), at most `limit`. A write still on its way to the carrier's slot does not count
// as done.
template <typename Done> long samples_until(chip::Opl2& chip, Done done, long limit) {
    std::int16_t out;
    for (long n = 1; n <= limit; ++n) {
        chip::opl2_generate(chip, &out, 1);
        if (chip.pending_count == 0 && done(chip.ops[CARRIER])) return n;
    }
    return -1;
}

// The chip's envelope speed below rate 48: (4 + rate % 4) / 4 steps every 2^(13 - rate / 4)
// samples, so each rate step of 4 doubles it.
double steps_per_sample(int rate) {
    return (4 + rate % 4) / 4.0 * std::pow(2.0, rate / 4 - 13);
}

TEST(Opl2Envelope, EveryRateStepsAtItsSpeed) {
    // Over 2^16 samples of the envelope counter, the steps each effective rate takes: the rate law
    // up to rate 59; rates 60 to 63 all step by 4 every sample.
    const chip::Opl2Tables& t = chip::opl2_tables();
    for (int rate = 4; rate < 64; ++rate) {
        long steps = 0;
        for (std::uint32_t c = 0; c < (1u << 16); ++c)
            steps += t.envelope_step[chip::envelope_selector(c)][rate];
        double expected = rate < 60 ? steps_per_sample(rate) * 65536 : 4 * 65536;
        EXPECT_EQ(steps, std::lround(expected)) << "rate " << rate;
    }
    long at_zero = 0;
    for (std::uint32_t c = 0; c < (1u << 16); ++c)
        at_zero += t.envelope_step[chip::envelope_selector(c)][0];
    EXPECT_EQ(at_zero, 0);
}

TEST(Opl2Envelope, DecayToTheSustainLevelTakesTheRatesTime) {
    for (int dr : {3, 5, 8, 11}) {
        Voice v{.block = 0, .fnum = 0x100}; // key code 0: no rate offset
        v.car_60 = static_cast<std::uint8_t>(0xF0 | dr);
        v.car_80 = 0xF0; // sustain level 15: 93 dB, envelope level 496
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        long t = samples_until(
            chip, [](const chip::Opl2Operator& op) { return op.level >= 496; }, 5'000'000);
        double expected = 496 / steps_per_sample(4 * dr);
        EXPECT_NEAR(t / expected, 1.0, 0.01) << "DR " << dr;
    }
}

TEST(Opl2Envelope, KeyScaleRateAddsTheKeyCode) {
    // Block 6, F-number 0x1C0: key code 12 (bit 9) or 13 (bit 8, with note select), all of it
    // with KSR on, a quarter without.
    const struct {
        bool ksr, nts;
        int offset;
    } cases[] = {{false, false, 3}, {true, false, 12}, {true, true, 13}, {false, true, 3}};
    for (auto c : cases) {
        Voice v{.block = 6, .fnum = 0x1C0};
        v.car_20 = c.ksr ? 0x31 : 0x21;
        v.car_60 = 0xF5;
        v.car_80 = 0xF0;
        chip::Opl2 chip = chip_with(v);
        chip::opl2_write(chip, 0x08, c.nts ? 0x40 : 0x00);
        key(chip, v, true);
        long t = samples_until(
            chip, [](const chip::Opl2Operator& op) { return op.level >= 496; }, 5'000'000);
        double expected = 496 / steps_per_sample(4 * 5 + c.offset);
        EXPECT_NEAR(t / expected, 1.0, 0.01) << "KSR " << c.ksr << " NTS " << c.nts;
    }
}

TEST(Opl2Envelope, AttackIsExponentialAndDoublesPerRateStep) {
    long previous = 0;
    for (int ar = 4; ar <= 12; ++ar) {
        Voice v{.block = 0, .fnum = 0x100};
        v.car_60 = static_cast<std::uint8_t>(ar << 4);
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        samples_until(
            chip, [](const chip::Opl2Operator&) { return true; }, 10); // the key-on taken
        // Exponential: a quarter of the way down in level (511 -> 384) is far less than a
        // quarter of the time to full level.
        long quarter = samples_until(
            chip, [](const chip::Opl2Operator& op) { return op.level <= 384; }, 2'000'000);
        long full = quarter + samples_until(
                                  chip, [](const chip::Opl2Operator& op) { return op.level == 0; },
                                  2'000'000);
        EXPECT_LT(quarter * 10, full) << "AR " << ar;
        if (previous != 0) {
            EXPECT_NEAR(double(previous) / full, 2.0, 0.15) << "AR " << ar;
        }
        previous = full;
    }
}

TEST(Opl2Envelope, AttackRateFifteenIsInstantAndZeroNeverStarts) {
    Voice fast;
    chip::Opl2 chip = chip_with(fast);
    key(chip, fast, true);
    auto x = render(chip, 400);
    EXPECT_EQ(x[2], 0);
    EXPECT_EQ(x[3], 238) << "full level from the first sample the key-on reaches";

    Voice never;
    never.car_60 = 0x0F;
    chip = chip_with(never);
    key(chip, never, true);
    x = render(chip, 49716);
    for (auto s : x) ASSERT_TRUE(s == 0 || s == -1) << s;
}

TEST(Opl2Envelope, FullLevelHoldsForOneClockBeforeTheDecay) {
    // Decay rate 15 steps in every sample, so the sample the decay begins shows at once: the
    // clock after the attack reaches full level moves the envelope on, the next one steps it.
    for (std::uint8_t ar_dr : {0xFF, 0xCF}) {
        Voice v;
        v.car_60 = ar_dr;
        v.car_80 = 0xF0;
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        ASSERT_GT(samples_until(
                      chip,
                      [](const chip::Opl2Operator& op) {
                          return op.stage == chip::EnvelopeStage::attack && op.level == 0;
                      },
                      10'000),
                  0);
        std::int16_t out;
        chip::opl2_generate(chip, &out, 1);
        EXPECT_EQ(chip.ops[CARRIER].stage, chip::EnvelopeStage::decay) << int(ar_dr);
        EXPECT_EQ(chip.ops[CARRIER].level, 0) << int(ar_dr);
        chip::opl2_generate(chip, &out, 1);
        EXPECT_GT(chip.ops[CARRIER].level, 0) << int(ar_dr);
    }
}

TEST(Opl2Envelope, ReleaseRunsToSilenceAtTheReleaseRate) {
    for (int rr : {4, 7, 10}) {
        Voice v{.block = 0, .fnum = 0x100};
        v.car_80 = static_cast<std::uint8_t>(rr);
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        render(chip, 100);
        key(chip, v, false);
        long t = samples_until(
            chip, [](const chip::Opl2Operator& op) { return op.level == 511; }, 5'000'000);
        // 504 steps, then the envelope drops to its end.
        double expected = 504 / steps_per_sample(4 * rr);
        EXPECT_NEAR(t / expected, 1.0, 0.01) << "RR " << rr;
        auto after = render(chip, 20000);
        EXPECT_TRUE(std::all_of(after.begin() + chip::OUTPUT_LATENCY, after.end(),
                                [](auto s) { return s == 0; }))
            << "a released note that has died away leaves exactly 0, RR " << rr;
    }
}

TEST(Opl2Envelope, SustainedHoldsAndPercussiveFallsWithTheKeyOn) {
    for (bool sustained : {true, false}) {
        Voice v;
        v.car_20 = sustained ? 0x21 : 0x01;
        v.car_60 = 0xF8;
        v.car_80 = 0x88; // sustain level 8 (24 dB), release 8
        chip::Opl2 chip = chip_with(v);
        key(chip, v, true);
        render(chip, 40000);
        if (sustained) {
            EXPECT_EQ(chip.ops[CARRIER].level, 8 * 16);
            render(chip, 40000);
            EXPECT_EQ(chip.ops[CARRIER].level, 8 * 16);
        } else {
            EXPECT_EQ(chip.ops[CARRIER].level, 511);
        }
    }
}

TEST(Opl2Envelope, KeyOffThenKeyOnASampleApartRestartsTheNote) {
    Voice v;      // attack 15, release 0: the level stays at 0 through a key-off
    v.mod_e0 = 1; // the idle modulator, a half sine, leaves the carrier's phase alone
    chip::Opl2 fresh = chip_with(v);
    key(fresh, v, true);
    auto start = render(fresh, 500);

    chip::Opl2 chip = chip_with(v);
    key(chip, v, true);
    render(chip, 1234);
    key(chip, v, false);
    render(chip, 1);
    key(chip, v, true);
    auto again = render(chip, 500);
    // From the first sample the key-on reaches, the note is the fresh one, phase from 0.
    EXPECT_TRUE(std::equal(start.begin() + chip::OUTPUT_LATENCY, start.end(),
                           again.begin() + chip::OUTPUT_LATENCY));
    EXPECT_NE(again[chip::OUTPUT_LATENCY - 1], start[chip::OUTPUT_LATENCY - 1]);

    // At the same instant the key-off never reaches the envelope: the note goes on unbroken.
    chip::Opl2 steady = chip_with(v);
    key(steady, v, true);
    auto whole = render(steady, 2000);
    chip = chip_with(v);
    key(chip, v, true);
    auto first = render(chip, 1234);
    key(chip, v, false);
    key(chip, v, true);
    auto rest = render(chip, 2000 - 1234);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, whole);
}

TEST(Opl2Envelope, RetriggerAttacksFromTheCurrentLevel) {
    Voice v;
    v.car_60 = 0x60; // attack 6
    v.car_80 = 0x07; // release 7
    chip::Opl2 chip = chip_with(v);
    key(chip, v, true);
    samples_until(
        chip, [](const chip::Opl2Operator& op) { return op.level == 0; }, 1'000'000);
    key(chip, v, false);
    samples_until(
        chip, [](const chip::Opl2Operator& op) { return op.level >= 200; }, 1'000'000);
    int released = chip.ops[CARRIER].level;
    key(chip, v, true);
    render(chip, chip::OUTPUT_LATENCY); // the carrier takes the key-on and clocks once
    EXPECT_EQ(chip.ops[CARRIER].stage, chip::EnvelopeStage::attack);
    EXPECT_LE(chip.ops[CARRIER].level, released);
    EXPECT_GE(chip.ops[CARRIER].level, released - 30);
}

TEST(Opl2Silence, AfterResetTheChipIsSilent) {
    chip::Opl2 chip;
    chip::opl2_reset(chip);
    auto x = render(chip, 20000);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](auto s) { return s == 0; }));

    // A note keyed and decayed to full attenuation (sustain level 15, 93 dB) leaves only the
    // idle residual: 0 and -1 by half-cycles.
    Voice v;
    v.car_60 = 0xFF;
    v.car_80 = 0xF0;
    chip = chip_with(v);
    key(chip, v, true);
    x = render(chip, 20000);
    EXPECT_TRUE(std::all_of(x.begin() + 1000, x.end(), [](auto s) { return s == 0 || s == -1; }));
    EXPECT_NE(std::count(x.begin(), x.end(), -1), 0);
}

} // namespace
} // namespace md::test
