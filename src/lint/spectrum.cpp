// spectral_balance over Hann-windowed frames of a power-of-two length.
#include "lint/spectrum.h"

#include "lint/fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace md::lint {
namespace {

constexpr std::size_t FRAME = 4096;
constexpr double QUIET_FRAME_DB = -70;

} // namespace

SpectralBalance spectral_balance(std::span<const std::int16_t> samples, double rate,
                                 double low_edge_hz, double high_edge_hz) {
    SpectralBalance out;
    std::vector<double> window(FRAME);
    double window_power = 0;
    for (std::size_t i = 0; i < FRAME; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (FRAME - 1));
        // Makes up for the power the window takes away. It scales every bin alike, so it cancels
        // out of the shares and the centroid.
        window_power += window[i] * window[i];
    }
    std::vector<std::complex<double>> bins(FRAME);
    std::vector<double> centroids;
    double total = 0, low = 0, high = 0;
    const double bin_hz = rate / FRAME;
    // Only whole frames are read: a tail under 4096 samples is dropped, and shorter input leaves
    // every result at 0.
    for (std::size_t start = 0; start + FRAME <= samples.size(); start += FRAME) {
        double energy = 0;
        for (std::size_t i = 0; i < FRAME; ++i) {
            const double x = samples[start + i] / 32768.0;
            // The level for the quiet test is taken before the window lowers it.
            energy += x * x;
            bins[i] = x * window[i];
        }
        fft(bins);
        double sum = 0, weighted = 0;
        // Bin 0 is the constant offset, and for real input the upper half mirrors the lower.
        for (std::size_t k = 1; k < FRAME / 2; ++k) {
            const double power = std::norm(bins[k]) / window_power;
            const double hz = static_cast<double>(k) * bin_hz;
            sum += power;
            weighted += power * hz;
            // At a rate of 48000 a bin is 11.7 Hz wide, so a 120 Hz edge takes bins 1 to 10.
            if (hz < low_edge_hz) low += power;
            if (hz > high_edge_hz) high += power;
        }
        // Quiet frames still count toward the shares; only their centroid is skipped.
        total += sum;
        if (sum > 0 && 10 * std::log10(energy / FRAME) > QUIET_FRAME_DB)
            centroids.push_back(weighted / sum);
    }
    if (total > 0) {
        out.low_share = low / total;
        out.high_share = high / total;
    }
    if (!centroids.empty()) {
        // Finds the middle value without a full sort. An even count takes the upper of the two
        // middle values: index 2 of 4.
        std::nth_element(centroids.begin(), centroids.begin() + centroids.size() / 2,
                         centroids.end());
        out.median_centroid_hz = centroids[centroids.size() / 2];
    }
    return out;
}

} // namespace md::lint
