// check_levels: the mix's loudness against the set's target, its range, its true peak, and where
// its energy lies in frequency.
#include "chip/chip_clock.h"
#include "lint/loudness.h"
#include "lint/soft_checks.h"
#include "lint/spectrum.h"
#include "lint/text.h"
#include "lint/thresholds.h"

#include <algorithm>
#include <cmath>

namespace md::lint {

namespace {

// A level, or "silent" below the absolute gate.
std::string level(double value, const char* unit) {
    // Uses the same bound as the gate in loudness.cpp, which keeps only blocks above it, so a mix
    // with no block kept (SILENCE_LUFS, -200) prints as "silent". The true peak goes through here
    // too, with its own unit.
    return value <= ABSOLUTE_GATE_LUFS ? std::string("silent") : format("%.1f %s", value, unit);
}

} // namespace

void check_levels(const TuneRun& run, std::size_t end, TuneReport& report) {
    const std::uint64_t samples = pass_samples(run, end);
    // Whole steps only: the division drops a remainder shorter than one step, so the loudness
    // figures may cover slightly less than the peak and spectrum, which use every sample of the
    // pass.
    const std::size_t steps = samples / run.step_samples;
    // first() needs samples to be no more than run.mix holds. The span is a view, so run must
    // outlive it.
    const std::span<const std::int16_t> mix = std::span(run.mix).first(samples);
    const double lufs = integrated_loudness(run.mix_steps, 0, steps);
    const double range = loudness_range(run.mix_steps, 0, steps);
    const double peak = true_peak_db(mix);
    // The number is kept unrounded, -200 for silence included; the figure below holds only text.
    report.facts.integrated_lufs = lufs;
    report.figures.push_back(
        {"loudness", format("%s (aim %.0f +- %.0f)", level(lufs, "LUFS").c_str(),
                            LIMITS.target_lufs, LIMITS.target_lufs_tolerance)});
    report.figures.push_back(
        {"loudness range", format("%.1f LU (aim at least %.1f)", range, LIMITS.loudness_range_lu)});
    report.figures.push_back(
        {"true peak",
         format("%s (aim at most %.0f)", level(peak, "dBTP").c_str(), LIMITS.true_peak_db)});
    const SpectralBalance sb =
        spectral_balance(mix, chip::CHIP_SAMPLE_RATE, LIMITS.low_band_hz, LIMITS.high_band_hz);
    report.figures.push_back(
        {"spectrum", format("centroid %.0f Hz (median), %.1f%% below %.0f Hz, %.1f%% above %.0f "
                            "kHz",
                            sb.median_centroid_hz, 100 * sb.low_share, LIMITS.low_band_hz,
                            100 * sb.high_share, LIMITS.high_band_hz / 1000)});

    // One Finding is reused for the two whole-mix checks. Each push_back copies it, so check and
    // detail must both be set again before the next push.
    Finding whole;
    whole.severity = Severity::soft;
    // The distance counts both ways: too loud and too quiet give the same finding.
    if (std::abs(lufs - LIMITS.target_lufs) > LIMITS.target_lufs_tolerance) {
        whole.check = "loudness";
        whole.detail = format("integrated %s (aim %.0f +- %.0f)", level(lufs, "LUFS").c_str(),
                              LIMITS.target_lufs, LIMITS.target_lufs_tolerance);
        report.findings.push_back(whole);
    }
    // loudness_range gives 0 when fewer than two 3 s windows pass the gates, so a pass shorter
    // than 31 steps (3.1 s) is judged here with a range of 0.
    if (range < LIMITS.loudness_range_lu) {
        whole.check = "loudness range";
        whole.detail = format("%.1f LU (aim at least %.1f): no build and release", range,
                              LIMITS.loudness_range_lu);
        report.findings.push_back(whole);
    }
    if (peak > LIMITS.true_peak_db) {
        // The loudest sample, to say where.
        std::size_t loudest = 0;
        // The strict comparison keeps the earliest of equally loud samples. std::abs works on int
        // here, so -32768 becomes 32768 without overflow. The true peak itself may lie between
        // samples, so this place is only near it.
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (std::abs(mix[i]) > std::abs(mix[loudest])) loudest = i;
        // Channel -1 stands for the mix as a whole; format_report then prints pattern and row but
        // no channel.
        Finding f = finding_at(run, tick_at(run, loudest), -1, "true peak", Severity::soft);
        f.detail = format("%.1f dBTP (aim at most %.0f); the loudest sample is here", peak,
                          LIMITS.true_peak_db);
        report.findings.push_back(f);
    }
}

} // namespace md::lint
