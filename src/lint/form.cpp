// check_repetition and check_loop_join. An order entry is each start of a pattern in the first
// pass; a bar is bar_rows rows of a pattern; patterns with the same cells count as one.
#include "chip/chip_clock.h"
#include "lint/loudness.h"
#include "lint/scale.h"
#include "lint/soft_checks.h"
#include "lint/text.h"
#include "lint/thresholds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace md::lint {
namespace {

// Lies outside the pitch classes 0..11, so it can't be mistaken for a root.
constexpr int NO_ROOT = -1;

// One played stretch of a pattern. Entries are kept in playing order, so an entry ends where the
// next one's tick begins.
struct Entry {
    std::size_t tick; // its first row tick
    int order;
    int pattern;                   // the lowest-numbered pattern with the same cells
    std::vector<std::size_t> bars; // first tick of each bar played in it
};

// Walks the row ticks before `end` and splits them into entries. Patterns are first mapped to
// their lowest-numbered equal, so later code can compare played content by comparing two pattern
// numbers.
std::vector<Entry> played_entries(const TuneRun& run, std::size_t end) {
    std::vector<int> same(run.patterns.size());
    for (std::size_t p = 0; p < run.patterns.size(); ++p) {
        same[p] = static_cast<int>(p);
        for (std::size_t q = 0; q < p; ++q)
            if (run.patterns[q] == run.patterns[p]) {
                same[p] = static_cast<int>(q);
                break;
            }
    }
    std::vector<Entry> out;
    for (std::size_t i = 0; i < end; ++i) {
        const Tick& t = run.ticks[i];
        if (!t.row_tick) continue;
        // Row 0 opens an entry even when the order number stays the same, so a pattern started
        // again in place counts twice. The order test catches an entry that begins in mid-pattern.
        if (out.empty() || t.row == 0 || t.order != out.back().order)
            out.push_back({i, t.order, same[t.pattern], {}});
        // Only rows on a bar boundary open a bar; an entry that starts inside a bar gets none for
        // that partial bar.
        if (t.row % LIMITS.bar_rows == 0) out.back().bars.push_back(i);
    }
    return out;
}

// Builds a comparison key from the cells of one bar, channel by channel. Each cell adds exactly
// six bytes, zero bytes included, so the fields of neighbouring cells cannot run together. A bar
// cut short by the pattern's end gives a shorter key.
std::string bar_key(const TuneRun& run, int pattern, int first_row) {
    std::string key;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        for (int r = first_row; r < first_row + LIMITS.bar_rows && r < music::ROWS_PER_PATTERN;
             ++r) {
            const RowCell& c = run.patterns[pattern][ch][r];
            key += static_cast<char>(c.event);
            key += {static_cast<char>(c.e.note), static_cast<char>(c.e.octave),
                    static_cast<char>(c.e.instrument), static_cast<char>(c.e.effect),
                    static_cast<char>(c.e.parameter)};
        }
    }
    return key;
}

// The pitch class heard longest on the bass channel (or the lowest voice) over ticks [from, to).
int bar_root(const TuneRun& run, const Roles& roles, std::size_t from, std::size_t to) {
    // Seconds heard per pitch class, summed over octaves. Each tick gives its time to one note at
    // most, the lowest that passes the tests below.
    std::array<double, 12> time{};
    for (std::size_t i = from; i < to; ++i) {
        const Tick& t = run.ticks[i];
        int note = -1;
        for (int ch = 0; ch < CHANNELS; ++ch) {
            // With a known bass channel the others are ignored, even while the bass is silent;
            // without one, every channel competes.
            if (roles.bass >= 0 && ch != roles.bass) continue;
            const ChannelTick& c = t.channels[ch];
            // A soft bass still names the chord: present is enough.
            if (c.level_db < LIMITS.present_db || !c.key || c.pitch_hz <= 0 ||
                !pitched_at(run, t, ch))
                continue;
            const int n = scale_note(c.pitch_hz);
            if (note < 0 || n < note) note = n;
        }
        if (note >= 0) time[note % 12] += tick_seconds(t);
    }
    // On a tie max_element returns the first, so the lower pitch class wins. A bar with no
    // qualifying note leaves all times at 0 and yields NO_ROOT.
    const auto best = std::max_element(time.begin(), time.end());
    return *best > 0 ? static_cast<int>(best - time.begin()) : NO_ROOT;
}

// The roots index NAMES directly, so NO_ROOT must be filtered out first, as check_repetition does.
std::string progression_name(const std::vector<int>& roots) {
    static const char* const NAMES[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                          "F#", "G",  "G#", "A",  "A#", "B"};
    std::string out;
    for (int r : roots) out += std::string(out.empty() ? "" : " ") + NAMES[r];
    return out;
}

} // namespace

// Reports three measures of sameness: distinct bars, the longest repeated run of entries, and the
// most used chord progression. The figures are informative; a soft finding is added only when a
// limit is exceeded.
void check_repetition(const TuneRun& run, const Roles& roles, std::size_t end, TuneReport& report) {
    const std::vector<Entry> entries = played_entries(run, end);
    std::set<std::string> distinct;
    std::size_t bars = 0;
    for (const Entry& e : entries) {
        for (std::size_t b : e.bars) {
            // The row comes from the tick that opened the bar, so the key covers the written bar
            // even if playback left it early.
            distinct.insert(bar_key(run, e.pattern, run.ticks[b].row));
            ++bars;
        }
    }
    report.figures.push_back(
        {"distinct bars", format("%zu of %zu played (%.0f%%)", distinct.size(), bars,
                                 bars ? 100.0 * distinct.size() / bars : 0)});

    // The longest run of entries that plays exactly what an earlier run played.
    std::size_t best = 0, at = 0, from = 0;
    // Tries every earlier start j for every entry i and extends the match as far as it goes. The
    // bound j + k < i keeps the two runs from overlapping: four equal entries give a run of 2
    // (entries 2-3 repeating 0-1), not 3.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            std::size_t k = 0;
            while (i + k < entries.size() && j + k < i &&
                   entries[i + k].pattern == entries[j + k].pattern)
                ++k;
            // Strictly greater, so among runs of equal length the first one found is reported.
            if (k > best) {
                best = k;
                at = i;
                from = j;
            }
        }
    }
    if (best > 0) {
        report.figures.push_back(
            {"repeated entries", format("%zu in a row: orders %d-%d play %d-%d again", best,
                                        entries[at].order, entries[at + best - 1].order,
                                        entries[from].order, entries[from + best - 1].order)});
    } else {
        report.figures.push_back({"repeated entries", "none"});
    }
    if (best > static_cast<std::size_t>(LIMITS.repeated_entries)) {
        Finding f = finding_at(run, entries[at].tick, -1, "repetition", Severity::soft);
        f.detail = format("order entries %d-%d repeat %d-%d exactly (aim at most %d in a row): "
                          "vary the second pass",
                          entries[at].order, entries[at + best - 1].order, entries[from].order,
                          entries[from + best - 1].order, LIMITS.repeated_entries);
        report.findings.push_back(f);
    }

    // Each entry's chord roots, a bar each (four in a 64-row pattern); the most played of these
    // progressions.
    std::map<std::vector<int>, std::pair<int, std::size_t>> progressions; // count, first tick
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        // A single bar is no progression, so such entries are not counted here, though they remain
        // in the total that the share is taken of.
        if (e.bars.size() < 2) continue;
        std::vector<int> roots;
        for (std::size_t b = 0; b < e.bars.size(); ++b) {
            // A bar ends at the next bar of its entry, else at the next entry, else at `end`; a
            // bar cut short by a jump is therefore measured only over the ticks it played.
            const std::size_t stop = b + 1 < e.bars.size()    ? e.bars[b + 1]
                                     : n + 1 < entries.size() ? entries[n + 1].tick
                                                              : end;
            roots.push_back(bar_root(run, roles, e.bars[b], stop));
        }
        // One bar without a root drops the whole entry, because the remaining roots would form a
        // misleading shorter progression.
        if (std::find(roots.begin(), roots.end(), NO_ROOT) != roots.end()) continue;
        // try_emplace leaves an existing element alone, so the stored tick stays that of the first
        // entry with these roots while the count grows.
        auto [it, fresh] = progressions.try_emplace(roots, 0, e.tick);
        ++it->second.first;
    }
    if (progressions.empty() || entries.empty()) return;
    const auto most = std::max_element(
        progressions.begin(), progressions.end(),
        [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    // Divides by all entries, including those skipped above: 6 uses in 16 entries is 37.5%, even
    // if only 10 entries had a progression.
    const double share = static_cast<double>(most->second.first) / entries.size();
    report.figures.push_back(
        {"progression", format("%s in %d of %zu entries (%.0f%%; aim at most %.0f%%)",
                               progression_name(most->first).c_str(), most->second.first,
                               entries.size(), 100 * share, 100 * LIMITS.progression_share)});
    if (share > LIMITS.progression_share) {
        Finding f = finding_at(run, most->second.second, roles.bass, "repetition", Severity::soft);
        f.detail = format("one progression (%s) under %d of %zu order entries (aim at most "
                          "%.0f%%); first here",
                          progression_name(most->first).c_str(), most->second.first, entries.size(),
                          100 * LIMITS.progression_share);
        report.findings.push_back(f);
    }
}

// Averages the speed (ticks per row) of the rows starting in samples [from, to) and converts it to
// beats. At 50 ticks per second, an average speed of 6 and 4 rows per beat, this is 3000 / 24 =
// 125 BPM. Returns 0 when no row starts in the range.
double tempo_bpm(const TuneRun& run, std::uint64_t from, std::uint64_t to) {
    double ticks = 0, rows = 0;
    for (const Tick& t : run.ticks) {
        if (!t.row_tick || t.first_sample < from || t.first_sample >= to) continue;
        ticks += t.speed;
        ++rows;
    }
    return rows > 0 ? run.ticks_per_second * 60 / (ticks / rows * LIMITS.beat_rows) : 0;
}

void check_loop_join(const TuneRun& run, TuneReport& report) {
    // A return at tick 0 has nothing before it to compare with, and one past the last tick was not
    // played; the check then adds no figure at all.
    if (run.return_tick == 0 || run.return_tick >= run.ticks.size()) return;
    const Tick& back = run.ticks[run.return_tick];
    const std::uint64_t r = back.first_sample;
    const auto w = static_cast<std::uint64_t>(LIMITS.loop_window_seconds * chip::CHIP_SAMPLE_RATE);
    // The positions are unsigned, so r - w would wrap to a huge value if the return came sooner
    // than one window into the run.
    if (r < w) return;
    const std::size_t step = run.step_samples;
    // Silence counts as the absolute gate's level, so a gap reads as a jump of some tens of dB.
    const double before =
        std::max(mean_loudness(run.mix_steps, (r - w) / step, r / step), ABSOLUTE_GATE_LUFS);
    // Both windows use r / step as their shared edge, so no loudness step is counted on both
    // sides.
    const double after =
        std::max(mean_loudness(run.mix_steps, r / step, (r + w) / step), ABSOLUTE_GATE_LUFS);
    const double change = after - before;
    const double bpm_before = tempo_bpm(run, r - w, r);
    const double bpm_after = tempo_bpm(run, r, r + w);
    int speed_before = 0;
    // Searches backwards for the last row before the return. The decrement inside the condition
    // lets the unsigned index reach 0 without wrapping; if no row tick is found, the speed stays
    // 0.
    for (std::size_t i = run.return_tick; i-- > 0;)
        if (run.ticks[i].row_tick) {
            speed_before = run.ticks[i].speed;
            break;
        }
    report.figures.push_back(
        {"loop join",
         format("%+.1f dB (aim within %.0f dB), speed %d | %d, %.0f | %.0f BPM", change,
                LIMITS.loop_level_db, speed_before, back.speed, bpm_before, bpm_after)});
    // The first test guards the division. The comparison is relative: 125 to 150 BPM is a change
    // of 0.2, and slowing down counts as much as speeding up.
    const bool tempo_jump =
        bpm_before > 0 && std::abs(bpm_after / bpm_before - 1) > LIMITS.tempo_same_ratio;
    // Either a level change or a tempo jump is enough, and both share one finding, so its text
    // gives both figures whichever one triggered it.
    if (std::abs(change) > LIMITS.loop_level_db || tempo_jump) {
        Finding f = finding_at(run, run.return_tick, -1, "loop join", Severity::soft);
        f.detail =
            format("the level changes %+.1f dB over %.0f s either side (aim within %.0f "
                   "dB), tempo %.0f to %.0f BPM",
                   change, LIMITS.loop_window_seconds, LIMITS.loop_level_db, bpm_before, bpm_after);
        report.findings.push_back(f);
    }
}

} // namespace md::lint
