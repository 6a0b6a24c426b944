// The page's resampler, built natively: a tone keeps its frequency and level at the output rates
// browsers use, the stream comes out the same whatever the batch sizes, a tone above the output's
// Nyquist frequency is filtered out, and the output never overruns its buffer.
#include "web/sinc_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace md::web {
namespace {

constexpr double IN_RATE = 49716.0;

std::vector<std::int16_t> tone(double hz, std::size_t count, double amplitude = 16000) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / IN_RATE)));
    }
    return out;
}

std::vector<float> resample(const std::vector<std::int16_t>& in, double out_rate,
                            std::size_t batch) {
    SincResampler r;
    sinc_init(r, IN_RATE, out_rate);
    std::vector<float> out(in.size() * 2);
    std::size_t made = 0;
    for (std::size_t i = 0; i < in.size(); i += batch) {
        const std::size_t n = std::min(batch, in.size() - i);
        made += sinc_process(r, in.data() + i, n, out.data() + made, out.size() - made);
    }
    out.resize(made);
    return out;
}

TEST(SincResampler, AToneKeepsItsFrequencyAndLevel) {
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        const auto in = tone(1000, 49716);
        const auto out = resample(in, rate, 710);
        // About one output per input second, less the filter's lag.
        EXPECT_NEAR(static_cast<double>(out.size()), rate, rate * 0.002);
        // Output k is the input at k * step (it comes out once the taps after it are in).
        double worst = 0;
        for (std::size_t k = 200; k < out.size(); ++k) {
            const double t = static_cast<double>(k) * IN_RATE / rate / IN_RATE;
            const double expected = 16000.0 / 32768.0 * std::sin(2 * std::numbers::pi * 1000 * t);
            worst = std::max(worst, std::abs(out[k] - expected));
        }
        EXPECT_LT(worst, 0.005); // of a peak of 0.49
    }
}

TEST(SincResampler, BatchSizesDoNotChangeTheStream) {
    const auto in = tone(3000, 20000);
    const auto whole = resample(in, 44100, in.size());
    for (const std::size_t batch : {1u, 17u, 710u, 711u}) {
        const auto parts = resample(in, 44100, batch);
        ASSERT_EQ(parts.size(), whole.size()) << batch;
        for (std::size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(parts[k], whole[k]) << k;
    }
}

TEST(SincResampler, ToneAboveTheOutputNyquistIsFilteredOut) {
    const auto in = tone(23500, 49716); // above 22,050 Hz: would alias to 20,600 Hz at 44.1 kHz
    const auto out = resample(in, 44100, 710);
    double sum = 0;
    for (std::size_t k = 200; k < out.size(); ++k) sum += out[k] * out[k];
    const double rms = std::sqrt(sum / static_cast<double>(out.size() - 200));
    EXPECT_LT(rms, 0.05 * (16000.0 / 32768.0) / std::sqrt(2.0));
}

TEST(SincResampler, StopsAtTheOutputCapacity) {
    SincResampler r;
    sinc_init(r, IN_RATE, 48000);
    const auto in = tone(1000, 2000);
    std::vector<float> out(101, 7.0f);
    EXPECT_EQ(sinc_process(r, in.data(), in.size(), out.data(), 100), 100u);
    EXPECT_EQ(out[100], 7.0f);
}

} // namespace
} // namespace md::web
