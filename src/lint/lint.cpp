// lint_tune: one run, the checks over it, the figures, findings sorted for reading.
#include "lint/lint.h"

#include "lint/loop_checks.h"
#include "lint/pitch_checks.h"
#include "lint/roles.h"
#include "lint/soft_checks.h"
#include "lint/text.h"
#include "lint/thresholds.h"
#include "lint/tune_run.h"

#include <algorithm>
#include <cstdio>

namespace md::lint {
namespace {

// Seconds of the repeat that the loop checks look at.
constexpr double TAIL_SECONDS = 2.5;

// One line for each pattern and channel: the same fault in a pattern that plays again is
// listed once with its later times, and further rows of the pattern with the same fault follow
// the first row.
Findings merge_repeats(const Findings& all) {
    Findings out;
    for (const Finding& f : all) {
        // Only findings that have a pattern are merged; those with a negative one each keep their
        // own line. Example: the same check on one channel of pattern 3 gives row 8 at 4 s, row 12
        // at 5 s and row 8 at 20 s. The result is one finding for row 8 with repeats {20} and
        // more_rows {12}.
        auto same = std::find_if(out.begin(), out.end(), [&](const Finding& g) {
            return g.pattern >= 0 && g.check == f.check && g.pattern == f.pattern &&
                   g.channel == f.channel;
        });
        if (same == out.end()) {
            // The first of a group supplies the time and detail that are printed, so the input has
            // to be in time order for that to be the earliest.
            out.push_back(f);
        } else if (same->row == f.row) {
            same->repeats.push_back(f.seconds);
        } else if (std::find(same->more_rows.begin(), same->more_rows.end(), f.row) ==
                   same->more_rows.end()) {
            // Further rows are listed once and without times; a row already in the list adds
            // nothing when it comes round again.
            same->more_rows.push_back(f.row);
        }
    }
    return out;
}

} // namespace

TuneReport lint_tune(const music::CheckedModule& module, music::TickRatePair rate,
                     const std::string& name) {
    const TuneRun run = run_tune(module, rate, TAIL_SECONDS);
    TuneReport report;
    report.name = name;
    report.title = run.title;
    // A return_tick of 0 means the song did not come back to its loop point within the run, so the
    // whole run counts as the pass. Otherwise the repeat's ticks are left out of the figures taken
    // up to end.
    const std::size_t end = run.return_tick ? run.return_tick : run.ticks.size();

    // Pitch and loop findings are gathered apart from report.findings, which the checks further
    // down fill, so that the two groups can be sorted and merged separately.
    Findings hard = check_pitch(run);
    const Findings carried = check_loop_carry(run);
    hard.insert(hard.end(), carried.begin(), carried.end());

    const double length = seconds_at(pass_samples(run, end));
    // Needs at least one tick in the run, with loop_tick inside it.
    const Tick& loop = run.ticks[run.loop_tick];
    report.figures.push_back({"length", format("%.1f s", length)});
    report.figures.push_back({"loop", format("order %d row %d (%.1f s)", loop.order, loop.row,
                                             seconds_at(loop.first_sample))});
    const Roles roles = find_roles(run, 0, end);
    std::string layout;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        // Instrument numbers start at 1 and 0 means the channel has none, hence the n - 1 when
        // indexing.
        const int n = roles.main_instrument[ch];
        layout += format("%s%d %s", ch ? ", " : "", ch,
                         n ? run.instruments[n - 1].name.c_str() : "(silent)");
        // Separate tests, not a chain, so a channel that holds more than one role shows each of
        // them.
        if (ch == roles.lead) layout += " (lead)";
        if (ch == roles.bass) layout += " (bass)";
        if (ch == roles.kick) layout += " (kick)";
    }
    report.figures.push_back({"channels", layout});

    // These calls must come before report.findings is moved out below. Figures print in the order
    // they were pushed, so moving check_levels also moves its lines in the report.
    check_levels(run, end, report);
    check_balance(run, roles, end, report);
    check_lead_rests(run, roles, end, report);
    check_clashes(run, end, report);
    check_repetition(run, roles, end, report);
    check_loop_join(run, report);

    // A strict comparison, as the sort requires. With stable_sort, findings at the same second
    // stay in the order the checks produced them.
    auto by_time = [](const Finding& a, const Finding& b) { return a.seconds < b.seconds; };
    std::stable_sort(hard.begin(), hard.end(), by_time);
    // Takes the soft findings out so the hard ones can go in first; the assignment two lines down
    // gives report.findings its new content.
    Findings soft = std::move(report.findings);
    std::stable_sort(soft.begin(), soft.end(), by_time);
    // Merging after the sort makes each group's first entry its earliest. Hard and soft are merged
    // in separate calls, so a soft finding never disappears into a hard one.
    report.findings = merge_repeats(hard);
    for (const Finding& f : merge_repeats(soft)) report.findings.push_back(f);

    report.facts.bpm = tempo_bpm(run, 0, pass_samples(run, end));
    // A role nobody fills (-1) or a channel without an instrument gives a default Patch, whose
    // empty name means none.
    auto patch = [&](int ch) {
        TuneFacts::Patch p;
        if (ch < 0 || roles.main_instrument[ch] == 0) return p;
        const InstrumentInfo& info = run.instruments[roles.main_instrument[ch] - 1];
        p.name = info.name;
        p.registers = info.registers;
        return p;
    };
    // The lowest channel of that kind wins. The -1 for no match goes straight into patch, which
    // accepts it.
    auto first_of = [&](Kind k) {
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (roles.main_instrument[ch] && roles.kind[ch] == k) return ch;
        return -1;
    };
    report.facts.lead = patch(roles.lead);
    report.facts.snare = patch(first_of(Kind::snare));
    report.facts.hat = patch(first_of(Kind::hat));
    report.facts.kick = patch(roles.kick);
    return report;
}

bool has_hard_findings(const TuneReport& report) {
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [](const Finding& f) { return f.severity == Severity::hard; });
}

std::string format_report(const TuneReport& report) {
    std::string out;
    // Counted by printed line: a fault merged from five places adds one to the total.
    int hard = 0, soft = 0;
    for (const Finding& f : report.findings) {
        out += report.name;
        out += f.severity == Severity::hard ? ": error: " : ": warning: ";
        out += f.check;
        // A finding about the whole tune has no pattern, so its place and time are both left out.
        if (f.pattern >= 0) {
            out += format(" at pattern %d row %d", f.pattern, f.row);
            if (f.channel >= 0) out += format(" channel %d", f.channel);
            out += format(" (%.2f s)", f.seconds);
        }
        out += ": " + f.detail;
        // The comma goes before every entry but the first, giving "; again at 20.00 s, 36.00 s".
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
    // Names are padded to 16 columns to line the values up; a longer name is not cut but pushes
    // its value to the right.
    for (const Figure& fig : report.figures)
        out += format("  %-16s %s\n", fig.name.c_str(), fig.value.c_str());
    return out;
}

} // namespace md::lint
