// An in-place radix-2 FFT of a power-of-two length, for the lint's spectra and the chip
// comparison tests' spectra. Plain and unhurried: it runs over a tune once, not per frame.
#pragma once

#include <complex>
#include <vector>

namespace md::lint {

// Replaces `a` (its size a power of two) by its discrete Fourier transform.
void fft(std::vector<std::complex<double>>& a);

} // namespace md::lint
