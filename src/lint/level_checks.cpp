// check_levels and the helpers the soft checks share: the mix's loudness against the set's
// target, its range, its true peak, and where its energy lies in frequency.
#include "chip/chip_clock.h"
#include "lint/loudness.h"
#include "lint/soft_checks.h"
#include "lint/spectrum.h"
#include "lint/text.h"
#include "lint/thresholds.h"

#include <algorithm>
#include <cmath>

namespace md::lint {

std::uint64_t pass_samples(const TuneRun& run, std::size_t end) {
    return end < run.ticks.size() ? run.ticks[end].first_sample : run.mix.size();
}

std::size_t tick_at(const TuneRun& run, std::uint64_t sample) {
    const auto after =
        std::upper_bound(run.ticks.begin(), run.ticks.end(), sample,
                         [](std::uint64_t s, const Tick& t) { return s < t.first_sample; });
    return after == run.ticks.begin() ? 0 : static_cast<std::size_t>(after - run.ticks.begin() - 1);
}

Finding soft_at(const TuneRun& run, std::size_t i, int channel, const char* check) {
    const Tick& t = run.ticks[std::min(i, run.ticks.size() - 1)];
    Finding f;
    f.severity = Severity::soft;
    f.check = check;
    f.pattern = t.pattern;
    f.row = t.row;
    f.channel = channel;
    f.seconds = seconds_at(t.first_sample);
    return f;
}

void check_levels(const TuneRun& run, std::size_t end, TuneReport& report) {
    const std::uint64_t samples = pass_samples(run, end);
    const std::size_t steps = samples / run.step_samples;
    const std::span<const std::int16_t> mix = std::span(run.mix).first(samples);
    const double lufs = integrated_loudness(run.mix_steps, 0, steps);
    const double range = loudness_range(run.mix_steps, 0, steps);
    const double peak = true_peak_db(mix);
    report.facts.integrated_lufs = lufs;
    report.figures.push_back(
        {"loudness", format("%.1f LUFS (aim %.0f +- %.0f)", lufs, LIMITS.target_lufs,
                            LIMITS.target_lufs_tolerance)});
    report.figures.push_back(
        {"loudness range", format("%.1f LU (aim at least %.1f)", range, LIMITS.loudness_range_lu)});
    report.figures.push_back(
        {"true peak", format("%.1f dBTP (aim at most %.0f)", peak, LIMITS.true_peak_db)});
    const SpectralBalance sb =
        spectral_balance(mix, chip::CHIP_SAMPLE_RATE, LIMITS.low_band_hz, LIMITS.high_band_hz);
    report.figures.push_back(
        {"spectrum", format("centroid %.0f Hz (median), %.1f%% below %.0f Hz, %.1f%% above %.0f "
                            "kHz",
                            sb.median_centroid_hz, 100 * sb.low_share, LIMITS.low_band_hz,
                            100 * sb.high_share, LIMITS.high_band_hz / 1000)});

    Finding whole;
    whole.severity = Severity::soft;
    if (std::abs(lufs - LIMITS.target_lufs) > LIMITS.target_lufs_tolerance) {
        whole.check = "loudness";
        whole.detail = format("integrated %.1f LUFS (aim %.0f +- %.0f)", lufs, LIMITS.target_lufs,
                              LIMITS.target_lufs_tolerance);
        report.findings.push_back(whole);
    }
    if (range < LIMITS.loudness_range_lu) {
        whole.check = "loudness range";
        whole.detail = format("%.1f LU (aim at least %.1f): no build and release", range,
                              LIMITS.loudness_range_lu);
        report.findings.push_back(whole);
    }
    if (peak > LIMITS.true_peak_db) {
        // The loudest sample, to say where.
        std::size_t loudest = 0;
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (std::abs(mix[i]) > std::abs(mix[loudest])) loudest = i;
        Finding f = soft_at(run, tick_at(run, loudest), -1, "true peak");
        f.detail = format("%.1f dBTP (aim at most %.0f); the loudest sample is here", peak,
                          LIMITS.true_peak_db);
        report.findings.push_back(f);
    }
}

} // namespace md::lint
