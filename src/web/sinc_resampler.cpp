// Windowed sinc (Blackman window) with the cutoff at 90% of the lower Nyquist frequency, the
// coefficients for 256 fractional positions, linearly interpolated between them.
#include "web/sinc_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace md::web {

void sinc_init(SincResampler& r, double input_rate, double output_rate) {
    r = SincResampler{};
    r.step = input_rate / output_rate;
    const double cutoff = 0.9 * std::min(1.0, output_rate / input_rate); // of the input Nyquist
    const double pi = std::numbers::pi;
    for (int p = 0; p <= SINC_PHASES; ++p) {
        const double frac = static_cast<double>(p) / SINC_PHASES;
        double sum = 0;
        for (int j = 0; j < 2 * SINC_HALF_TAPS; ++j) {
            // Tap j sits at input offset j - (HALF - 1) from the sample before the output instant.
            const double x = static_cast<double>(j - (SINC_HALF_TAPS - 1)) - frac;
            const double s = x == 0 ? 1.0 : std::sin(pi * cutoff * x) / (pi * cutoff * x);
            const double w_pos = (x + SINC_HALF_TAPS) / (2.0 * SINC_HALF_TAPS);
            const double w =
                0.42 - 0.5 * std::cos(2 * pi * w_pos) + 0.08 * std::cos(4 * pi * w_pos);
            r.table[p][j] = static_cast<float>(s * w);
            sum += s * w;
        }
        // Unity gain at DC for every phase.
        for (float& c : r.table[p]) c = static_cast<float>(c / sum);
    }
}

std::size_t sinc_process(SincResampler& r, const std::int16_t* in, std::size_t count, float* out,
                         std::size_t capacity) {
    constexpr std::size_t ring = std::tuple_size_v<decltype(r.history)>;
    std::size_t made = 0;
    for (std::size_t i = 0; i < count; ++i) {
        r.history[r.fed % ring] = static_cast<float>(in[i]) * (1.0f / 32768.0f);
        ++r.fed;
        // Outputs whose last tap has now arrived.
        while (made < capacity && r.next + SINC_HALF_TAPS <= static_cast<double>(r.fed - 1)) {
            const auto base = static_cast<std::uint64_t>(r.next);
            const double phase = (r.next - static_cast<double>(base)) * SINC_PHASES;
            const auto p = static_cast<int>(phase);
            const auto mix = static_cast<float>(phase - p);
            const auto& a = r.table[p];
            const auto& b = r.table[p + 1];
            float acc = 0;
            // The table's tap 0; every tap is at most 2 * HALF inputs old, well within the ring.
            const auto first = static_cast<std::int64_t>(base) + 1 - SINC_HALF_TAPS;
            for (int j = 0; j < 2 * SINC_HALF_TAPS; ++j) {
                const std::int64_t at = first + j;
                const float x = at < 0 ? 0.0f : r.history[static_cast<std::uint64_t>(at) % ring];
                acc += x * (a[j] + (b[j] - a[j]) * mix); // before the start the input is silence
            }
            out[made++] = acc;
            r.next += r.step;
        }
    }
    return made;
}

} // namespace md::web
