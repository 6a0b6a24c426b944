// Where a mix's energy lies in frequency: the median spectral centroid over short frames and the
// shares of energy below and above two band edges. Hann-windowed frames of 4096 samples, one
// after the other; frames quieter than -70 dBFS are left out of the centroid.
#pragma once

#include <cstdint>
#include <span>

namespace md::lint {

struct SpectralBalance {
    double median_centroid_hz = 0;
    double low_share = 0;  // energy below the low edge over all energy
    double high_share = 0; // energy above the high edge over all energy
};

SpectralBalance spectral_balance(std::span<const std::int16_t> samples, double rate,
                                 double low_edge_hz, double high_edge_hz);

} // namespace md::lint
