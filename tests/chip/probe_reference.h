// Test helpers for the chip's reference probes: the probe log format, rendering a log through
// the chip core with the probes' write timing, reading the reference WAVs, and the two measures
// of agreement (SNR after aligning lag and gain, spectral correlation).
#pragma once

#include "chip/opl2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace md::test {

struct ProbeWrite {
    std::uint64_t sample; // the sample the write lands on
    std::uint8_t reg;
    std::uint8_t value;
};

struct ProbeLog {
    std::vector<ProbeWrite> writes;
    std::uint32_t frames = 0; // the last frame line's number
    // Samples the log spans: its frames of 49716 / 70, the fraction carried.
    std::size_t samples() const { return static_cast<std::size_t>(frames) * 49716 / 70; }
};

// The chip's free-running counters in the reference at its first output sample, as this core
// counts them (envelope counter, tremolo counter, vibrato counter).
inline constexpr std::uint32_t PROBE_ENVELOPE_START = 9;
inline constexpr std::uint32_t PROBE_TREMOLO_START = 45;
inline constexpr std::uint32_t PROBE_VIBRATO_START = 109;

// The folder of the reference probes, or "" when it cannot be found. Looks at
// $MUSICDISK_CHIP_REFERENCE, then shared/chip-reference beside the source tree or one level up.
std::string reference_folder();

// Reads a probe log: write k of frame N lands at floor((N - 1) * 49716 / 70) + 2k.
ProbeLog read_probe_log(const std::string& path);
// Reads a mono 16-bit PCM WAV's samples; empty on any error.
std::vector<std::int16_t> read_wav_samples(const std::string& path);

// A chip after reset with its counters where the reference's were.
chip::Opl2 reference_chip();
// Renders `count` samples with the writes landing where they say.
std::vector<std::int16_t> render_writes(chip::Opl2& chip, const std::vector<ProbeWrite>& writes,
                                        std::size_t count);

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
