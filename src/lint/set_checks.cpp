// patch_distance, check_set and format_set_report.
#include "lint/set_checks.h"

#include "lint/text.h"
#include "lint/thresholds.h"

#include <algorithm>
#include <cmath>

namespace md::lint {
namespace {

// The register fields, weighted: a step of multiple or of feedback changes the timbre most; the
// modulator's level (the brightness) counts a quarter a step; the carrier's level is mostly
// loudness and is left out; envelope rates count half a step.
constexpr double MULTIPLE_WEIGHT = 1;
constexpr double MODULATOR_LEVEL_WEIGHT = 0.25;
constexpr double RATE_WEIGHT = 0.5;
constexpr double WAVE_WEIGHT = 2;
constexpr double HOLD_WEIGHT = 1;
constexpr double FEEDBACK_WEIGHT = 1;
constexpr double CONNECTION_WEIGHT = 3;

// Each pointer is to the five register bytes of one operator. Multiples, levels and rates count by
// how far apart they are; the hold bit and the waveform count a fixed amount when they differ,
// since their values have no order of closeness.
double operator_distance(const std::uint8_t* a, const std::uint8_t* b, bool modulator) {
    auto field = [](std::uint8_t v, int shift, int mask) { return (v >> shift) & mask; };
    double d = MULTIPLE_WEIGHT * std::abs(field(a[0], 0, 15) - field(b[0], 0, 15));
    d += HOLD_WEIGHT * (field(a[0], 5, 1) != field(b[0], 5, 1));
    if (modulator) d += MODULATOR_LEVEL_WEIGHT * std::abs(field(a[1], 0, 63) - field(b[1], 0, 63));
    d += RATE_WEIGHT * (std::abs(field(a[2], 4, 15) - field(b[2], 4, 15)) +
                        std::abs(field(a[2], 0, 15) - field(b[2], 0, 15)) +
                        std::abs(field(a[3], 4, 15) - field(b[3], 4, 15)) +
                        std::abs(field(a[3], 0, 15) - field(b[3], 0, 15)));
    d += WAVE_WEIGHT * (field(a[4], 0, 3) != field(b[4], 0, 3));
    return d;
}

// The largest group of tunes alike to one of them, by `alike(i, j)`; indices into the tunes.
template <typename Alike> std::vector<std::size_t> largest_group(std::size_t n, Alike alike) {
    // Each tune in turn is the centre, and its group is whatever is alike to it. Members need not
    // be alike to each other: if B is alike to A and C, B's group holds all three even when A and
    // C differ. On a tie the earliest centre stays, and with no likeness at all the result is
    // empty.
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::size_t> group;
        for (std::size_t j = 0; j < n; ++j)
            if (alike(i, j)) group.push_back(j);
        if (group.size() > best.size()) best = group;
    }
    return best;
}

std::string titles(const std::vector<TuneReport>& tunes, const std::vector<std::size_t>& group) {
    std::string out;
    for (std::size_t k = 0; k < group.size(); ++k) out += (k ? ", " : "") + tunes[group[k]].title;
    return out;
}

Finding set_warning(const char* check, std::string detail) {
    Finding f;
    f.severity = Severity::soft;
    f.check = check;
    f.detail = std::move(detail);
    return f;
}

} // namespace

// Bytes 0 to 4 are the modulator, 5 to 9 the carrier, and byte 10 holds feedback in bits 1 to 3
// and connection in bit 0. Patches that differ only by feedback 3 against 5 and by connection are
// 2 + 3 = 5 apart, still under the limit of 6.
double patch_distance(const std::array<std::uint8_t, 11>& a,
                      const std::array<std::uint8_t, 11>& b) {
    double d = operator_distance(&a[0], &b[0], true) + operator_distance(&a[5], &b[5], false);
    d += FEEDBACK_WEIGHT * std::abs(((a[10] >> 1) & 7) - ((b[10] >> 1) & 7));
    d += CONNECTION_WEIGHT * ((a[10] & 1) != (b[10] & 1));
    return d;
}

SetReport check_set(const std::vector<TuneReport>& tunes) {
    SetReport out;
    const std::size_t n = tunes.size();
    using Patch = TuneFacts::Patch;
    // Pointers to members let one loop body compare the same role's patch in every tune.
    const std::pair<const char*, Patch TuneFacts::*> roles[] = {{"lead", &TuneFacts::lead},
                                                                {"snare", &TuneFacts::snare},
                                                                {"hat", &TuneFacts::hat},
                                                                {"kick", &TuneFacts::kick}};
    for (const auto& [role, member] : roles) {
        // An empty name marks a tune without this role. It joins no group, not even its own, so
        // blank patches do not count as alike.
        auto has = [&](std::size_t i) { return !(tunes[i].facts.*member).name.empty(); };
        const std::vector<std::size_t> group = largest_group(n, [&](std::size_t i, std::size_t j) {
            return has(i) && has(j) &&
                   patch_distance((tunes[i].facts.*member).registers,
                                  (tunes[j].facts.*member).registers) < LIMITS.patch_distance;
        });
        // The tunes that have the role at all, so the figure is not measured against tunes that
        // lack it.
        std::size_t with = 0;
        for (std::size_t i = 0; i < n; ++i) with += has(i);
        out.figures.push_back(
            {std::string(role) + " patches", format("%zu of %zu tunes alike (%s)", group.size(),
                                                    with, titles(tunes, group).c_str())});
        // The figure above is added either way; the warning starts at a fourth tune.
        if (group.size() > static_cast<std::size_t>(LIMITS.max_tunes_per_patch)) {
            out.findings.push_back(
                set_warning("patch similarity",
                            format("%zu tunes share essentially one %s patch (aim at most %d): %s",
                                   group.size(), role, LIMITS.max_tunes_per_patch,
                                   titles(tunes, group).c_str())));
        }
    }

    std::string tempos;
    for (std::size_t i = 0; i < n; ++i)
        tempos += format("%s%.0f", i ? ", " : "", tunes[i].facts.bpm);
    out.figures.push_back({"tempo", tempos + " BPM"});
    const std::vector<std::size_t> same_tempo = largest_group(n, [&](std::size_t i, std::size_t j) {
        const double a = tunes[i].facts.bpm, b = tunes[j].facts.bpm;
        // The ratio is taken from the centre tune a. Around 120 BPM both 117 and 123 are within
        // 3%, so they share its group though they are 5% apart. A tempo of 0 is left out and never
        // divides.
        return a > 0 && b > 0 && std::abs(b / a - 1) <= LIMITS.tempo_same_ratio;
    });
    if (same_tempo.size() > static_cast<std::size_t>(LIMITS.max_tunes_per_tempo)) {
        out.findings.push_back(set_warning(
            "tempo spread", format("%zu tunes at one tempo (within %.0f%%; aim at most %d): %s",
                                   same_tempo.size(), 100 * LIMITS.tempo_same_ratio,
                                   LIMITS.max_tunes_per_tempo, titles(tunes, same_tempo).c_str())));
    }

    // minmax_element on an empty set returns the end iterator, which must not be read below. The
    // patch and tempo figures are already in the report by then.
    if (n == 0) return out;
    const auto [low, high] = std::minmax_element(
        tunes.begin(), tunes.end(), [](const TuneReport& a, const TuneReport& b) {
            return a.facts.integrated_lufs < b.facts.integrated_lufs;
        });
    // A single tune is both lowest and highest, so its spread is 0 and raises no warning.
    const double spread = high->facts.integrated_lufs - low->facts.integrated_lufs;
    out.figures.push_back(
        {"loudness spread",
         format("%.1f LU, %.1f (%s) to %.1f LUFS (%s)", spread, low->facts.integrated_lufs,
                low->title.c_str(), high->facts.integrated_lufs, high->title.c_str())});
    if (spread > LIMITS.set_loudness_spread_lu) {
        out.findings.push_back(
            set_warning("loudness spread", format("%.1f LU from %s to %s (aim at most %.0f LU)",
                                                  spread, low->title.c_str(), high->title.c_str(),
                                                  LIMITS.set_loudness_spread_lu)));
    }
    return out;
}

// The report does not hold the number of tunes, so the caller passes it. Every finding from
// check_set is soft, which lets the size of the list serve as the soft count.
std::string format_set_report(const SetReport& report, std::size_t tunes) {
    std::string out;
    for (const Finding& f : report.findings)
        out += "set: warning: " + f.check + ": " + f.detail + "\n";
    out += format("set: %zu tunes, %zu soft\n", tunes, report.findings.size());
    // Names are padded to 16 characters to line up the values; a longer name is not cut.
    for (const Figure& fig : report.figures)
        out += format("  %-16s %s\n", fig.name.c_str(), fig.value.c_str());
    return out;
}

} // namespace md::lint
