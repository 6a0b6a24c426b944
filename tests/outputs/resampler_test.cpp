// The libsoxr resampler: length, pitch and level kept, content above the new Nyquist removed,
// the delay line drained by finish().
#include "outputs/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace md::test {
namespace {

// Runs generated sine tones through the resampler and measures what comes out. The path is tone,
// then resample, which pushes the input through a fresh Resampler into a Collect sink, then rms
// for level and crossings_hz for pitch. Measurements leave out 1000 samples at each end, where the
// tone starts and stops abruptly.
struct Collect : platform::SampleSink {
    std::vector<std::int16_t> samples;
    void write_samples(const std::int16_t* s, std::size_t n) override {
        samples.insert(samples.end(), s, s + n);
    }
};

// Samples are at 49716 Hz, and a fractional count is cut off: 0.1 s gives 4971 samples, not
// 4971.6.
std::vector<std::int16_t> tone(double hz, double seconds, double amplitude = 10000) {
    std::vector<std::int16_t> x(static_cast<std::size_t>(49716 * seconds));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] =
            static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / 49716)));
    return x;
}

// Feeds `x` in frame-sized pieces, then finishes.
std::vector<std::int16_t> resample(const std::vector<std::int16_t>& x, double rate) {
    Collect out;
    outputs::Resampler r(out, rate);
    for (std::size_t i = 0; i < x.size(); i += 711)
        r.write_samples(x.data() + i, std::min<std::size_t>(711, x.size() - i));
    // Without this the tail still held in the delay line would be missing and the length check
    // would fail.
    r.finish();
    return out.samples;
}

double rms(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return std::sqrt(s / double(to - from));
}

// Finds rising zero crossings and divides the whole periods between the first and the last by the
// time they span. The range must hold at least two crossings.
double crossings_hz(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to,
                    double rate) {
    double first = -1, last = 0;
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (x[i - 1] < 0 && x[i] >= 0) {
            // Interpolates between the two samples for a position finer than one sample: values -3
            // and 1 put the crossing three quarters of the way from i - 1 to i.
            double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            else
                ++n;
            last = t;
        }
    return rate * n / (last - first);
}

TEST(Resampler, KeepsLengthPitchAndLevel) {
    auto x = tone(1000, 2.0);
    for (double rate : {44100.0, 48000.0, 22050.0}) {
        auto y = resample(x, rate);
        EXPECT_NEAR(double(y.size()), 2.0 * rate, 2.0) << rate;
        EXPECT_NEAR(crossings_hz(y, 1000, y.size() - 1000, rate), 1000.0, 0.2) << rate;
        EXPECT_NEAR(20 * std::log10(rms(y, 1000, y.size() - 1000) / rms(x, 1000, x.size() - 1000)),
                    0.0, 0.05)
            << rate;
    }
}

TEST(Resampler, RemovesWhatTheNewRateCannotHold) {
    // At 22050 Hz nothing above 11025 Hz can be represented, so the 15000 Hz tone has to vanish
    // instead of folding back to 7050 Hz.
    auto y = resample(tone(15000, 1.0), 22050);
    // Also keeps the unsigned y.size() - 1000 below from wrapping on a short result.
    ASSERT_GT(y.size(), 20000u);
    EXPECT_LT(rms(y, 1000, y.size() - 1000), 10000 * 0.001); // more than 60 dB down
}

// The same input gives the same samples every time: nothing random (such as dither) goes in, so
// runs of one script write identical files.
TEST(Resampler, TheSameInputGivesTheSameSamples) {
    const std::vector<std::int16_t> x = tone(440, 0.5, 3000);
    for (double rate : {44100.0, 48000.0}) EXPECT_EQ(resample(x, rate), resample(x, rate)) << rate;
}

TEST(Resampler, FinishDrainsAndThenIgnoresInput) {
    Collect out;
    outputs::Resampler r(out, 44100);
    auto x = tone(440, 0.1);
    r.write_samples(x.data(), x.size());
    std::size_t before = out.samples.size();
    r.finish();
    EXPECT_GT(out.samples.size(), before);
    std::size_t after = out.samples.size();
    // Writing after finish() must be harmless, and a second finish() must add nothing either.
    r.write_samples(x.data(), x.size());
    r.finish();
    EXPECT_EQ(out.samples.size(), after);
}

} // namespace
} // namespace md::test
