// lint_tune: one run, the checks over it, the figures, findings sorted for reading.
#include "lint/lint.h"

#include "lint/loop_checks.h"
#include "lint/loudness.h"
#include "lint/pitch_checks.h"
#include "lint/roles.h"
#include "lint/tune_run.h"

#include <algorithm>
#include <cstdio>

namespace md::lint {
namespace {

// Seconds of the repeat that the loop checks look at.
constexpr double TAIL_SECONDS = 2.5;

std::string format(const char* fmt, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// One line for each pattern and channel: the same fault in a pattern that plays again is
// listed once with its later times, and further rows of the pattern with the same fault follow
// the first row.
Findings merge_repeats(const Findings& all) {
    Findings out;
    for (const Finding& f : all) {
        auto same = std::find_if(out.begin(), out.end(), [&](const Finding& g) {
            return g.pattern >= 0 && g.check == f.check && g.pattern == f.pattern &&
                   g.channel == f.channel;
        });
        if (same == out.end()) {
            out.push_back(f);
        } else if (same->row == f.row) {
            same->repeats.push_back(f.seconds);
        } else if (std::find(same->more_rows.begin(), same->more_rows.end(), f.row) ==
                   same->more_rows.end()) {
            same->more_rows.push_back(f.row);
        }
    }
    return out;
}

} // namespace

TuneReport lint_tune(std::span<const std::uint8_t> bytes, TickRatePair rate,
                     const std::string& name) {
    const TuneRun run = run_tune(bytes, rate, TAIL_SECONDS);
    TuneReport report;
    report.name = name;
    report.title = run.title;
    const std::size_t end = run.return_tick ? run.return_tick : run.ticks.size();

    Findings hard = check_pitch(run);
    const Findings carried = check_loop_carry(run);
    hard.insert(hard.end(), carried.begin(), carried.end());
    std::stable_sort(hard.begin(), hard.end(),
                     [](const Finding& a, const Finding& b) { return a.seconds < b.seconds; });
    report.findings = merge_repeats(hard);

    const double length = end < run.ticks.size() ? seconds_at(run.ticks[end].first_sample)
                                                 : seconds_at(run.mix.size());
    const Tick& loop = run.ticks[run.loop_tick];
    report.figures.push_back({"length", format("%.1f s", length)});
    report.figures.push_back({"loop", format("order %d row %d (%.1f s)", loop.order, loop.row,
                                             seconds_at(loop.first_sample))});

    const std::size_t pass_steps = static_cast<std::size_t>(
        (end < run.ticks.size() ? run.ticks[end].first_sample : run.mix.size()) / run.step_samples);
    const std::size_t pass_samples = std::min(run.mix.size(), pass_steps * run.step_samples);
    report.facts.integrated_lufs = integrated_loudness(run.mix_steps, 0, pass_steps);
    report.figures.push_back({"loudness", format("%.1f LUFS", report.facts.integrated_lufs)});
    report.figures.push_back(
        {"loudness range", format("%.1f LU", loudness_range(run.mix_steps, 0, pass_steps))});
    report.figures.push_back(
        {"true peak", format("%.1f dBTP", true_peak_db(std::span(run.mix).first(pass_samples)))});

    const Roles roles = find_roles(run, 0, end);
    std::string layout;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (!layout.empty()) layout += ", ";
        layout += std::to_string(ch) + " ";
        layout += roles.main_instrument[ch] ? run.instruments[roles.main_instrument[ch] - 1].name
                                            : std::string("(silent)");
    }
    report.figures.push_back({"channels", layout});
    return report;
}

bool has_hard_findings(const TuneReport& report) {
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [](const Finding& f) { return f.severity == Severity::hard; });
}

std::string format_report(const TuneReport& report) {
    std::string out;
    int hard = 0, soft = 0;
    for (const Finding& f : report.findings) {
        out += report.name;
        out += f.severity == Severity::hard ? ": error: " : ": warning: ";
        out += f.check;
        if (f.pattern >= 0) {
            out += format(" at pattern %d row %d channel %d (%.2f s)", f.pattern, f.row, f.channel,
                          f.seconds);
        }
        out += ": " + f.detail;
        if (!f.repeats.empty()) {
            out += "; again at";
            for (std::size_t i = 0; i < f.repeats.size(); ++i)
                out += format("%s %.2f s", i ? "," : "", f.repeats[i]);
        }
        if (!f.more_rows.empty()) {
            out += "; the same on rows";
            for (std::size_t i = 0; i < f.more_rows.size(); ++i)
                out += format("%s %d", i ? "," : "", f.more_rows[i]);
        }
        out += "\n";
        (f.severity == Severity::hard ? hard : soft)++;
    }
    out +=
        format("%s: %s: %d hard, %d soft\n", report.name.c_str(), report.title.c_str(), hard, soft);
    for (const Figure& fig : report.figures)
        out += format("  %-16s %s\n", fig.name.c_str(), fig.value.c_str());
    return out;
}

} // namespace md::lint
