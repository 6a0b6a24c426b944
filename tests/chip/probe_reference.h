// Test helpers for the chip's reference probes: playing a probe log back through the chip,
// reading the reference WAVs, and the measures of agreement (identical samples, SNR after aligning
// lag and gain, spectral correlation).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace md::test {

// The folder of the reference probes, or "" when it cannot be found. Looks at
// $MUSICDISK_CHIP_REFERENCE, then shared/chip-reference beside the source tree or one level up.
std::string reference_folder();

// Plays a probe log back through the chip as `musicdisk replay` does (the reference schedule) and
// returns every sample of it; fails the test on a log that does not parse.
std::vector<std::int16_t> replay_probe_log(const std::string& path);
// Reads a mono 16-bit PCM WAV's samples; empty on any error.
std::vector<std::int16_t> read_wav_samples(const std::string& path);

struct Agreement {
    double snr_db;               // infinity when identical after alignment
    int lag;                     // ours delayed by this many samples fits best
    double gain;                 // least-squares gain applied to ours
    double identical;            // share of samples equal at lag 0, 0..1
    double spectral_correlation; // of the windowed magnitude spectra, 1 = identical shape
};

// Compares `ours` against `reference`, searching lags within +-max_lag.
Agreement compare(const std::vector<std::int16_t>& reference, const std::vector<std::int16_t>& ours,
                  int max_lag = 8);

} // namespace md::test
