// The loudness measures on signals whose figures follow from the definitions: a 997 Hz tone at
// full scale reads -3.01 LUFS (the -0.691 offset undoes the K filter's gain there); the gates drop
// silence and quiet passages; a sine at a quarter of the rate with its peaks between samples has
// a true peak 3 dB over its sample peak.
#include "lint/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace md::lint {
namespace {

constexpr double RATE = 48000;

std::vector<std::int16_t> tone(double hz, double amplitude, double seconds, double phase = 0) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(
            32767 * amplitude * std::sin(2 * std::numbers::pi * hz * i / RATE + phase)));
    return out;
}

std::vector<double> steps_of(const std::vector<std::vector<std::int16_t>>& parts) {
    LoudnessSteps steps(RATE);
    for (const auto& p : parts) steps.add(p.data(), p.size());
    steps.finish();
    return steps.steps();
}

TEST(Loudness, ToneReadsItsMeanSquare) {
    // Half scale: 6.02 dB under full scale, -9.03 LUFS.
    const std::vector<double> steps = steps_of({tone(997, 0.5, 10)});
    EXPECT_NEAR(integrated_loudness(steps, 0, steps.size()), -9.03, 0.05);
    EXPECT_NEAR(mean_loudness(steps, 10, steps.size()), -9.03, 0.05);
    EXPECT_NEAR(loudness_range(steps, 0, steps.size()), 0, 0.05);
}

TEST(Loudness, GatesLeaveOutSilenceAndQuietPassages) {
    // Silence is under the absolute gate; a tone 20 dB down is under the relative gate (-10 LU)
    // of the integrated loudness but inside the range's (-20 LU).
    const std::vector<double> loud_only = steps_of({tone(997, 0.5, 10)});
    const std::vector<double> with_quiet =
        steps_of({tone(997, 0.5, 10), std::vector<std::int16_t>(10 * RATE), tone(997, 0.06, 10)});
    EXPECT_NEAR(integrated_loudness(with_quiet, 0, with_quiet.size()),
                integrated_loudness(loud_only, 0, loud_only.size()), 0.1);
    const double quiet_db = 20 * std::log10(0.06 / 0.5); // -18.4
    EXPECT_NEAR(loudness_range(with_quiet, 0, with_quiet.size()), -quiet_db, 1.0);
    EXPECT_EQ(integrated_loudness(steps_of({std::vector<std::int16_t>(RATE)}), 0, 10),
              SILENCE_LUFS);
}

TEST(Loudness, TruePeakFindsPeaksBetweenSamples) {
    // At a quarter of the rate with a 45 degree phase every sample is at 0.707 of the peak.
    const std::vector<std::int16_t> s = tone(RATE / 4, 0.5, 0.1, std::numbers::pi / 4);
    double sample_peak = 0;
    for (std::int16_t v : s) sample_peak = std::max(sample_peak, std::abs(v / 32768.0));
    EXPECT_NEAR(20 * std::log10(sample_peak), -9.03, 0.05);
    EXPECT_NEAR(true_peak_db(s), -6.02, 0.3);
}

} // namespace
} // namespace md::lint
