// Programme loudness of a mono signal: K-weighting, 100 ms energy steps, the gated integrated
// loudness, the loudness range and the 4x oversampled true peak, computed from the published
// definitions (two-stage K filter, 400 ms blocks with 75% overlap, absolute and relative gates;
// 3 s short-term windows for the range). Mono only: one channel, weight 1, no surround weights.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace md::lint {

inline constexpr double LOUDNESS_OFFSET = -0.691; // LUFS of a unit mean square after K-weighting
inline constexpr double SILENCE_LUFS = -200;      // what a range with no energy reports
inline constexpr double ABSOLUTE_GATE_LUFS = -70; // quieter blocks count as silence

// One second-order section in direct form I.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting's shelf and high-pass at sample rate `rate`.
struct KWeighting {
    Biquad shelf, high_pass;
    explicit KWeighting(double rate);
    double step(double x) { return high_pass.step(shelf.step(x)); }
};

// Feeds 16-bit samples through the K filter and keeps the mean square of each 100 ms step.
class LoudnessSteps {
  public:
    explicit LoudnessSteps(double rate);
    void add(const std::int16_t* samples, std::size_t count);
    // Ends the last, partial step (kept when it holds at least half a step).
    void finish();
    const std::vector<double>& steps() const { return steps_; }
    std::size_t step_samples() const { return step_samples_; }

  private:
    KWeighting filter_;
    std::size_t step_samples_;
    double sum_ = 0;
    std::size_t count_ = 0;
    std::vector<double> steps_;
};

// Integrated loudness (LUFS) of steps [first, last): gated 400 ms blocks, one starting at every
// step. SILENCE_LUFS when no block passes the absolute gate.
double integrated_loudness(const std::vector<double>& steps, std::size_t first, std::size_t last);
// Loudness range (LU) of steps [first, last): 3 s windows at every step, gated, the spread from
// the 10th to the 95th percentile. 0 when fewer than two windows pass the gates.
double loudness_range(const std::vector<double>& steps, std::size_t first, std::size_t last);
// Ungated loudness (LUFS) of the mean energy of steps [first, last).
double mean_loudness(const std::vector<double>& steps, std::size_t first, std::size_t last);
// True peak in dBTP (0 = full scale) of samples at `rate`, by 4x interpolation.
double true_peak_db(std::span<const std::int16_t> samples);

double energy_to_lufs(double mean_square);

} // namespace md::lint
