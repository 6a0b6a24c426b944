// A streaming windowed-sinc resampler from the chip's 49,716 Hz to the browser's output rate, in
// float (the form the page's audio takes). Fixed buffers only: nothing is allocated per frame. It
// is the browser's own converter; the desktop build resamples with its library instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace md::web {

inline constexpr int SINC_HALF_TAPS = 16; // taps each side of the output instant
inline constexpr int SINC_PHASES = 256;   // fractional positions in the coefficient table

struct SincResampler {
    double step = 1.0;                 // input samples per output sample
    double next = 0.0;                 // the next output instant, in input samples since the start
    std::uint64_t fed = 0;             // input samples taken so far
    std::array<float, 4096> history{}; // the latest input, a ring indexed by input position
    // Coefficients per phase, with one extra phase so that phases can be interpolated.
    std::array<std::array<float, 2 * SINC_HALF_TAPS>, SINC_PHASES + 1> table{};
};

// Sets up the converter from `input_rate` to `output_rate` (the cutoff below both Nyquists).
void sinc_init(SincResampler& r, double input_rate, double output_rate);

// Takes `count` input samples and writes the outputs they complete into `out` (room for
// `capacity`); returns how many were written. The output lags the input by SINC_HALF_TAPS inputs.
std::size_t sinc_process(SincResampler& r, const std::int16_t* in, std::size_t count, float* out,
                         std::size_t capacity);

} // namespace md::web
