// check_clashes, check_balance and check_lead_rests. Voices are the heard pitched channels (see
// roles.h); a voice's note is its heard pitch rounded to the scale.
#include "lint/loudness.h"
#include "lint/scale.h"
#include "lint/soft_checks.h"
#include "lint/text.h"
#include "lint/thresholds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace md::lint {
namespace {

// Distances between scale_note values. Other spreads, such as a major seventh (11) or two octaves
// and a semitone (25), do not count as rubs.
constexpr int SEMITONE = 1;
constexpr int MINOR_NINTH = 13;
// The longest rubs listed one by one; the share covers them all.
constexpr std::size_t LISTED_CLASHES = 12;
// Balance is judged over 3 s windows every second in which both channels are heard.
constexpr std::size_t WINDOW_STEPS = 30;
// Counted in 100 ms steps like WINDOW_STEPS, so neighbouring windows share two of their three
// seconds.
constexpr std::size_t WINDOW_HOP_STEPS = 10;

// `start` is a tick index, a is the lower channel number of the pair, and `seconds` is how long
// the rub held without a break.
struct Clash {
    std::size_t start;
    int a, b;
    double seconds;
};

// A released note does not count, even while its tail is still audible, so a rub ends with the key
// of either note.
bool voice(const TuneRun& run, const Tick& t, int ch) {
    const ChannelTick& c = t.channels[ch];
    return audible(c) && c.key && c.pitch_hz > 0 && pitched_at(run, t, ch);
}

// Covers the steps from 0 up to `steps`, which check_balance sets to the first pass.
double channel_lufs(const TuneRun& run, int ch, std::size_t steps) {
    return integrated_loudness(run.solo_steps[ch], 0, steps);
}

// The window where channel a is loudest against channel b (when `above`; else where b is loudest
// against a), among those where both play. Returns its first step, or `steps` when there is none.
std::size_t worst_window(const TuneRun& run, int a, int b, std::size_t steps, bool above) {
    // `steps` doubles as the mark for nothing found yet. The first window that qualifies is taken
    // whatever its difference, even a negative one, and later ones have to beat it.
    std::size_t best = steps;
    double worst = 0;
    // Takes whole windows only: 65 steps give starts at 0, 10, 20 and 30, and fewer than 30 steps
    // give none.
    for (std::size_t s = 0; s + WINDOW_STEPS <= steps; s += WINDOW_HOP_STEPS) {
        const double la = mean_loudness(run.solo_steps[a], s, s + WINDOW_STEPS);
        const double lb = mean_loudness(run.solo_steps[b], s, s + WINDOW_STEPS);
        // Without this, a window in which one channel rests would win with a huge difference.
        if (la < LIMITS.balance_heard_lufs || lb < LIMITS.balance_heard_lufs) continue;
        const double d = above ? la - lb : lb - la;
        if (best == steps || d > worst) {
            worst = d;
            best = s;
        }
    }
    return best;
}

} // namespace

// Follows each pair of channels through the pass, adding up time while the pair rubs and closing
// the span at the first tick where it does not. Spans that last long enough become clashes; their
// ticks are marked for the share.
void check_clashes(const TuneRun& run, std::size_t end, TuneReport& report) {
    std::vector<Clash> clashes;
    // One mark per tick, so a tick on which several pairs rub counts once in the share.
    std::vector<bool> rubbed(end);
    // Holds a meaningful tick only while held[a][b] is above 0.
    std::array<std::array<std::size_t, CHANNELS>, CHANNELS> since{};
    std::array<std::array<double, CHANNELS>, CHANNELS> held{};
    double multi = 0;
    // Ends a pair's span at tick `now`, which is not part of it. Short spans are dropped, and the
    // time is cleared either way, so closing a pair that is not rubbing changes nothing.
    auto close = [&](int a, int b, std::size_t now) {
        if (held[a][b] > LIMITS.clash_seconds + LIMITS.time_slack_seconds) {
            clashes.push_back({since[a][b], a, b, held[a][b]});
            for (std::size_t i = since[a][b]; i < now; ++i) rubbed[i] = true;
        }
        held[a][b] = 0;
    };
    for (std::size_t i = 0; i < end; ++i) {
        const Tick& t = run.ticks[i];
        std::array<int, CHANNELS> note{};
        int voices = 0;
        for (int ch = 0; ch < CHANNELS; ++ch) {
            note[ch] = voice(run, t, ch) ? scale_note(t.channels[ch].pitch_hz) : -1;
            voices += note[ch] >= 0;
        }
        // The base of the share: time with at least two voices, whether or not they rub.
        if (voices >= 2) multi += tick_seconds(t);
        for (int a = 0; a < CHANNELS; ++a) {
            for (int b = a + 1; b < CHANNELS; ++b) {
                // Resting channels hold -1, which is one away from note 0, so the test below also
                // needs both notes to be real.
                const int d = std::abs(note[a] - note[b]);
                const bool rub =
                    note[a] >= 0 && note[b] >= 0 && (d == SEMITONE || d == MINOR_NINTH);
                if (!rub) {
                    close(a, b, i);
                    continue;
                }
                if (held[a][b] == 0) since[a][b] = i;
                // The span goes on when the notes change, as long as the new pair rubs too: two
                // voices moving in parallel semitones make one long clash.
                held[a][b] += tick_seconds(t);
            }
        }
    }
    // Rubs still held at the end of the pass have met no closing tick, so they are closed here.
    for (int a = 0; a < CHANNELS; ++a)
        for (int b = a + 1; b < CHANNELS; ++b) close(a, b, end);

    double rub_time = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (rubbed[i]) rub_time += tick_seconds(run.ticks[i]);
    const double share = multi > 0 ? rub_time / multi : 0;
    report.figures.push_back({"clash", format("%.1f%% of multi-voice time in sustained rubs (%zu)",
                                              100 * share, clashes.size())});

    // Longest first: the share finding points at clashes[0], and the list below is cut after the
    // longest ones.
    std::sort(clashes.begin(), clashes.end(),
              [](const Clash& x, const Clash& y) { return x.seconds > y.seconds; });
    if (share > LIMITS.clash_share && !clashes.empty()) {
        Finding f = finding_at(run, clashes[0].start, clashes[0].a, "clash share", Severity::soft);
        f.detail = format("%.1f%% of multi-voice time holds a semitone or minor ninth (aim under "
                          "%.0f%%); the longest is here",
                          100 * share, 100 * LIMITS.clash_share);
        report.findings.push_back(f);
    }
    // Listed even when the share is within its limit, as one long rub is worth a finding by
    // itself.
    for (std::size_t k = 0; k < clashes.size() && k < LISTED_CLASHES; ++k) {
        const Clash& c = clashes[k];
        // The names are those of the span's first tick; the notes may have moved later.
        const Tick& t = run.ticks[c.start];
        Finding f = finding_at(run, c.start, c.a, "sustained clash", Severity::soft);
        f.detail = format("%s against %s on channel %d for %.2f s (limit %.2f s)",
                          note_name(t.channels[c.a].pitch_hz).c_str(),
                          note_name(t.channels[c.b].pitch_hz).c_str(), c.b, c.seconds,
                          LIMITS.clash_seconds);
        report.findings.push_back(f);
    }
}

void check_balance(const TuneRun& run, const Roles& roles, std::size_t end, TuneReport& report) {
    // Whole loudness steps in the pass; a partial step at its end is dropped.
    const std::size_t steps = pass_samples(run, end) / run.step_samples;
    std::string levels;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        const double l = channel_lufs(run, ch, steps);
        levels += format("%s%d %s", ch ? ", " : "", ch,
                         l <= SILENCE_LUFS ? "-" : format("%.1f", l).c_str());
    }
    report.figures.push_back({"channel LUFS", levels});

    if (roles.lead >= 0) {
        const double lead = channel_lufs(run, roles.lead, steps);
        int loudest = -1;
        // Starting at silence keeps a channel that is not heard from being chosen, and `loudest`
        // stays -1 when none is.
        double loudest_lufs = SILENCE_LUFS;
        for (int ch = 0; ch < CHANNELS; ++ch) {
            // The bass has a limit of its own, below.
            if (ch == roles.lead || ch == roles.bass || !roles.main_instrument[ch] ||
                !is_pitched(roles.kind[ch]))
                continue;
            const double l = channel_lufs(run, ch, steps);
            if (l > loudest_lufs) {
                loudest_lufs = l;
                loudest = ch;
            }
        }
        if (loudest >= 0) {
            const double d = lead - loudest_lufs;
            report.figures.push_back(
                {"lead balance", format("%+.1f dB against channel %d (aim within %.0f dB)", d,
                                        loudest, LIMITS.lead_balance_db)});
            if (std::abs(d) > LIMITS.lead_balance_db) {
                // The sign of d picks the side: a lead that is too loud is shown where it stands
                // out most, one that is too quiet where it is most buried.
                const std::size_t w = worst_window(run, roles.lead, loudest, steps, d > 0);
                // The window's step becomes a sample, then a tick. When no window has both
                // channels heard, w is `steps` and the finding lands at the end of the pass.
                Finding f = finding_at(run, tick_at(run, w * run.step_samples), roles.lead,
                                       "mix balance", Severity::soft);
                f.detail = format("the lead is %+.1f dB against channel %d, the loudest pitched "
                                  "channel besides the bass (aim within %.0f dB); furthest apart "
                                  "here",
                                  d, loudest, LIMITS.lead_balance_db);
                report.findings.push_back(f);
            }
        }
        if (roles.bass >= 0 && roles.bass != roles.lead) {
            // Measured the other way round from the lead balance and limited on one side: a bass
            // quieter than the lead gives no finding.
            const double d = channel_lufs(run, roles.bass, steps) - lead;
            report.figures.push_back({"bass over lead", format("%+.1f dB (aim at most %+.0f dB)", d,
                                                               LIMITS.bass_over_lead_db)});
            if (d > LIMITS.bass_over_lead_db) {
                const std::size_t w = worst_window(run, roles.bass, roles.lead, steps, true);
                Finding f = finding_at(run, tick_at(run, w * run.step_samples), roles.bass,
                                       "mix balance", Severity::soft);
                f.detail = format("the bass is %+.1f dB over the lead (aim at most %+.0f dB); "
                                  "furthest over here",
                                  d, LIMITS.bass_over_lead_db);
                report.findings.push_back(f);
            }
        }
    }

    if (roles.kick < 0) return;
    // Each kick note's pitch where it stops being heard (or the next note starts).
    std::vector<std::pair<double, std::size_t>> ends;
    for (std::size_t i = 0; i < end; ++i) {
        const ChannelTick& c = run.ticks[i].channels[roles.kick];
        // Pitched notes on the kick's channel are skipped, so a channel that shares drums with a
        // melody is judged by its drums.
        if (!c.note_start || pitched_at(run, run.ticks[i], roles.kick)) continue;
        // Moves on to the last audible tick before the next note. A kick that starts at tick 40
        // and is inaudible from 46 is read at 45, but is stored with 40, so a finding points at
        // its start.
        std::size_t last = i;
        for (std::size_t k = i + 1; k < end; ++k) {
            const ChannelTick& d = run.ticks[k].channels[roles.kick];
            if (d.note_start || !audible(d)) break;
            last = k;
        }
        // Leaves out a note that is inaudible on its first tick and the one after.
        if (audible(run.ticks[last].channels[roles.kick]))
            ends.push_back({run.ticks[last].channels[roles.kick].pitch_hz, i});
    }
    if (ends.empty()) return;
    std::sort(ends.begin(), ends.end());
    // With an even count this is the upper of the middle two: the third lowest of four. Taking a
    // real entry, not an average, keeps a tick to point at.
    const auto median = ends[ends.size() / 2];
    report.figures.push_back(
        {"kick end", format("%.0f Hz median over %zu kicks (aim under %.0f Hz)", median.first,
                            ends.size(), LIMITS.kick_end_hz)});
    if (median.first >= LIMITS.kick_end_hz) {
        Finding f = finding_at(run, median.second, roles.kick, "mix balance", Severity::soft);
        f.detail = format("the kick's pitch ends at %.0f Hz (median; aim under %.0f Hz): a tom, "
                          "no low end",
                          median.first, LIMITS.kick_end_hz);
        report.findings.push_back(f);
    }
}

// Measures how much of the pass the lead sounds, and its longest unbroken stretch. It asks for
// audibility alone, so release tails count as sounding and a single inaudible tick ends a stretch.
void check_lead_rests(const TuneRun& run, const Roles& roles, std::size_t end, TuneReport& report) {
    if (roles.lead < 0) return;
    double heard = 0, total = 0, run_time = 0, longest = 0;
    std::size_t run_start = 0, longest_start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const double dt = tick_seconds(run.ticks[i]);
        total += dt;
        if (!audible(run.ticks[i].channels[roles.lead])) {
            run_time = 0;
            continue;
        }
        heard += dt;
        // A run_time of 0 means the tick before was a rest or the pass has just begun, so a new
        // stretch starts here.
        if (run_time == 0) run_start = i;
        run_time += dt;
        // Of stretches equally long, the first is kept.
        if (run_time > longest) {
            longest = run_time;
            longest_start = run_start;
        }
    }
    const double share = total > 0 ? heard / total : 0;
    report.figures.push_back(
        {"lead heard", format("%.0f%% of the time (aim under %.0f%%), longest without a rest "
                              "%.1f s",
                              100 * share, 100 * LIMITS.lead_audible_share, longest)});
    // The share alone decides; a long stretch under the limit shows up in the figures but gives no
    // finding.
    if (share > LIMITS.lead_audible_share) {
        Finding f = finding_at(run, longest_start, roles.lead, "lead rests", Severity::soft);
        f.detail = format("the lead sounds %.0f%% of the time (aim under %.0f%%); its longest "
                          "stretch without a rest, %.1f s, starts here",
                          100 * share, 100 * LIMITS.lead_audible_share, longest);
        report.findings.push_back(f);
    }
}

} // namespace md::lint
