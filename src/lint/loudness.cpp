// The loudness measures. The K filter's analogue parameters (shelf at 1681.97 Hz, +4.0 dB,
// Q 0.7072; high-pass at 38.14 Hz, Q 0.5003) are turned into coefficients for the actual sample
// rate by the bilinear transform with pre-warping, so no resampling to 48 kHz is needed.
#include "lint/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace md::lint {
namespace {

constexpr double SHELF_HZ = 1681.974450955533;
constexpr double SHELF_GAIN_DB = 3.999843853973347;
constexpr double SHELF_Q = 0.7071752369554196;
constexpr double HIGH_PASS_HZ = 38.13547087602444;
constexpr double HIGH_PASS_Q = 0.5003270373238773;

// Everything below counts in these steps. A 4-step block that starts at every step shares 3 of its
// 4 steps with the next, which is the 75% overlap.
constexpr double STEP_SECONDS = 0.1;
constexpr std::size_t BLOCK_STEPS = 4;       // 400 ms gating blocks
constexpr std::size_t SHORT_TERM_STEPS = 30; // 3 s windows of the range
// Both relative gates are negative because they are added to the loudness of the mean.
constexpr double RELATIVE_GATE_LU = -10;
constexpr double RANGE_RELATIVE_GATE_LU = -20;
constexpr double RANGE_LOW_PERCENTILE = 0.10;
constexpr double RANGE_HIGH_PERCENTILE = 0.95;

// Mean energy of each window of `width` steps starting at every step in [first, last - width].
std::vector<double> window_energies(const std::vector<double>& steps, std::size_t first,
                                    std::size_t last, std::size_t width) {
    std::vector<double> out;
    last = std::min(last, steps.size());
    // Compared as first + width because last - width would wrap round in unsigned arithmetic on a
    // short range. Too few steps for one window gives an empty result.
    if (last < first + width) return out;
    double sum = 0;
    for (std::size_t i = first; i < first + width; ++i) sum += steps[i];
    // A running sum: each move adds the step that enters and takes off the one that leaves. Steps
    // 1 2 3 4 5 with width 4 give 10 / 4 = 2.5, then (10 + 5 - 1) / 4 = 3.5. The break comes
    // before the update, which would otherwise read past last.
    for (std::size_t start = first;; ++start) {
        out.push_back(sum / static_cast<double>(width));
        if (start + width >= last) break;
        sum += steps[start + width] - steps[start];
    }
    return out;
}

// The energies that pass the absolute gate and then the gate `relative` LU under their mean.
std::vector<double> gated(const std::vector<double>& energies, double relative) {
    std::vector<double> loud;
    for (double e : energies)
        if (energy_to_lufs(e) > ABSOLUTE_GATE_LUFS) loud.push_back(e);
    // Returns before the mean is divided by a count of zero.
    if (loud.empty()) return loud;
    double mean = 0;
    for (double e : loud) mean += e;
    mean /= static_cast<double>(loud.size());
    // The mean is taken over energies, not over LUFS values. Energies 1 and 0.01 are -0.7 and
    // -20.7 LUFS; their mean 0.505 is about -3.7, so a relative gate of -10 (-13.7) drops the
    // second and one of -20 (-23.7) keeps it.
    const double gate = energy_to_lufs(mean) + relative;
    std::vector<double> out;
    for (double e : loud)
        if (energy_to_lufs(e) > gate) out.push_back(e);
    return out;
}

double percentile(std::vector<double> sorted, double p) {
    // Needs ascending, non-empty input, since size() - 1 would wrap at 0. With 11 values, p = 0.95
    // gives position 9.5, halfway between the values at index 9 and 10.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

} // namespace

double energy_to_lufs(double mean_square) {
    // Keeps log10 away from 0, which would give minus infinity and spoil later arithmetic. A mean
    // square of 0.01 gives -20.691.
    return mean_square > 0 ? LOUDNESS_OFFSET + 10 * std::log10(mean_square) : SILENCE_LUFS;
}

KWeighting::KWeighting(double rate) {
    const double pi = std::numbers::pi;
    {
        // The tangent is the pre-warping: it puts the corner at SHELF_HZ in spite of the bilinear
        // transform's bend. The corner must lie below half the rate.
        const double k = std::tan(pi * SHELF_HZ / rate);
        // The shelf gain as an amplitude factor, about 1.58. It is reached at the top of the band,
        // while the gain at 0 Hz works out as exactly 1.
        const double vh = std::pow(10.0, SHELF_GAIN_DB / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        // Dividing by a0 makes the leading feedback coefficient 1, which Biquad::step takes for
        // granted.
        const double a0 = 1 + k / SHELF_Q + k * k;
        shelf.b0 = (vh + vb * k / SHELF_Q + k * k) / a0;
        shelf.b1 = 2 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / SHELF_Q + k * k) / a0;
        shelf.a1 = 2 * (k * k - 1) / a0;
        shelf.a2 = (1 - k / SHELF_Q + k * k) / a0;
    }
    {
        const double k = std::tan(pi * HIGH_PASS_HZ / rate);
        const double a0 = 1 + k / HIGH_PASS_Q + k * k;
        // 1, -2, 1 add up to 0, so a constant offset in the signal is removed. They are not
        // divided by a0, which leaves the pass band a hair above unity gain.
        high_pass.b0 = 1;
        high_pass.b1 = -2;
        high_pass.b2 = 1;
        high_pass.a1 = 2 * (k * k - 1) / a0;
        high_pass.a2 = (1 - k / HIGH_PASS_Q + k * k) / a0;
    }
}

// Rounded to whole samples: 4410 at 44100 Hz. filter_ is built for the same rate, so one object
// serves one rate only.
LoudnessSteps::LoudnessSteps(double rate)
    : filter_(rate), step_samples_(static_cast<std::size_t>(std::lround(rate * STEP_SECONDS))) {}

// The filter state, sum_ and count_ carry over between calls, so the signal may come in pieces of
// any size, in order, with the same result.
void LoudnessSteps::add(const std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const double y = filter_.step(samples[i] / 32768.0);
        sum_ += y * y;
        if (++count_ == step_samples_) {
            steps_.push_back(sum_ / static_cast<double>(count_));
            sum_ = 0;
            count_ = 0;
        }
    }
}

void LoudnessSteps::finish() {
    // The partial step is averaged over its own count, so it isn't understated. With 4800 samples
    // a step, 2400 are kept and 2399 dropped. The filter's memory is not reset here.
    if (count_ * 2 >= step_samples_) steps_.push_back(sum_ / static_cast<double>(count_));
    sum_ = 0;
    count_ = 0;
}

double integrated_loudness(const std::vector<double>& steps, std::size_t first, std::size_t last) {
    const std::vector<double> kept =
        gated(window_energies(steps, first, last, BLOCK_STEPS), RELATIVE_GATE_LU);
    if (kept.empty()) return SILENCE_LUFS;
    double mean = 0;
    for (double e : kept) mean += e;
    return energy_to_lufs(mean / static_cast<double>(kept.size()));
}

double loudness_range(const std::vector<double>& steps, std::size_t first, std::size_t last) {
    std::vector<double> kept =
        gated(window_energies(steps, first, last, SHORT_TERM_STEPS), RANGE_RELATIVE_GATE_LU);
    // One window has no spread; the test also keeps empty input from percentile.
    if (kept.size() < 2) return 0;
    // From here on the values are in LUFS, so the difference of the percentiles is in LU.
    for (double& e : kept) e = energy_to_lufs(e);
    std::sort(kept.begin(), kept.end());
    return percentile(kept, RANGE_HIGH_PERCENTILE) - percentile(kept, RANGE_LOW_PERCENTILE);
}

double mean_loudness(const std::vector<double>& steps, std::size_t first, std::size_t last) {
    last = std::min(last, steps.size());
    if (last <= first) return SILENCE_LUFS;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += steps[i];
    return energy_to_lufs(sum / static_cast<double>(last - first));
}

double true_peak_db(std::span<const std::int16_t> samples) {
    // 4 phases of a windowed-sinc interpolator, 24 taps each, at four points evenly spread
    // between samples (the samples themselves are checked as they are). Blackman window over
    // the 96 taps at the upsampled rate; 12 taps a phase read about 0.15 dB low on the tunes.
    constexpr int PHASES = 4;
    constexpr int TAPS = 24;
    // Built on the first call and reused by later ones.
    static const auto filter = [] {
        std::array<std::array<double, TAPS>, PHASES> h{};
        const double pi = std::numbers::pi;
        const int length = PHASES * TAPS;
        // The centre is 47.5, between two taps, so the four phases fall 1/8, 3/8, 5/8 and 7/8 of
        // the way between samples and none of them repeats a sample.
        const double centre = (length - 1) / 2.0;
        for (int n = 0; n < length; ++n) {
            const double x = (n - centre) / PHASES;
            const double sinc = x == 0 ? 1 : std::sin(pi * x) / (pi * x);
            const double w = 0.42 - 0.5 * std::cos(2 * pi * n / (length - 1)) +
                             0.08 * std::cos(4 * pi * n / (length - 1));
            // Deals the long filter out to the phases in turn: n = 49 becomes tap 12 of phase 1.
            h[n % PHASES][n / PHASES] = sinc * w;
        }
        // Each phase is scaled to sum to 1, so a constant signal reads its own level at all four
        // points.
        for (auto& phase : h) {
            double sum = 0;
            for (double c : phase) sum += c;
            for (double& c : phase) c /= sum;
        }
        return h;
    }();
    double peak = 0;
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        peak = std::max(peak, std::abs(samples[i] / 32768.0));
        // The interpolator needs 24 samples from i on, so the last 23 positions, or all of a
        // shorter input, count only as raw samples. Written as a sum because n - TAPS could wrap.
        if (i + TAPS > n) continue;
        for (int p = 0; p < PHASES; ++p) {
            double y = 0;
            for (int t = 0; t < TAPS; ++t) y += filter[p][t] * samples[i + t];
            peak = std::max(peak, std::abs(y / 32768.0));
        }
    }
    // A peak of 1.0 is 0 dBTP and 0.5 about -6; interpolated points may exceed 1.0 and read above
    // 0. Empty or all-zero input gives SILENCE_LUFS.
    return peak > 0 ? 20 * std::log10(peak) : SILENCE_LUFS;
}

} // namespace md::lint
