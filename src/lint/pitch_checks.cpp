// A glide is a slide event (effect 1, 2 or 8) and the events after it on its channel that repeat
// the effect without a new note; it ends at the channel's first other event. Its rows are the
// rows of an active slide. When the pitch it leaves is off its target (tone portamento) or off
// the scale (portamento), the time the note goes on sounding at that pitch is what is heard.
#include "lint/pitch_checks.h"

#include "lint/roles.h"
#include "lint/scale.h"
#include "lint/text.h"
#include "lint/thresholds.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace md::lint {
namespace {

constexpr int PORTA_UP = 1;
constexpr int PORTA_DOWN = 2;
constexpr int TONE_PORTA = 8;
constexpr int ARPEGGIO = 0;

bool is_slide(int effect, int parameter) {
    return effect == TONE_PORTA || ((effect == PORTA_UP || effect == PORTA_DOWN) && parameter != 0);
}

double cents_between(double from, double to) {
    return 1200 * std::log2(from / to);
}

struct ChannelScan {
    const TuneRun& run;
    int ch;
    std::size_t end;             // ticks looked at: the first pass
    std::vector<bool> sliding;   // rows of an active slide
    std::vector<bool> accounted; // ticks of a hold already reported by the slide or arpeggio rule
    Findings findings;

    const ChannelTick& at(std::size_t i) const { return run.ticks[i].channels[ch]; }

    // Seconds channel ch is heard from tick `from` while it holds the pitch it has there, up to
    // its next note, and the tick where that ends.
    std::pair<double, std::size_t> held_from(std::size_t from, std::size_t limit) const {
        const float pitch = at(from).pitch_hz;
        double held = 0;
        std::size_t i = from;
        for (; i < limit; ++i) {
            const ChannelTick& c = at(i);
            if (c.pitch_hz != pitch || (i > from && c.note_start)) break;
            if (audible(c) && c.key) held += tick_seconds(run.ticks[i]);
        }
        return {held, i};
    }

    // A reported hold is not weighed again by the off-grid rule.
    void report_hold(std::size_t from, std::size_t to, Finding f) {
        for (std::size_t k = from; k < to; ++k) accounted[k] = true;
        findings.push_back(std::move(f));
    }

    void glide_ended(std::size_t start, std::size_t stop, int kind) {
        for (std::size_t i = start; i < stop; ++i) sliding[i] = true;
        if (!pitched_at(run, run.ticks[start], ch)) return;
        const ChannelTick& last = at(stop - 1);
        if (last.pitch_hz <= 0) return;
        double target = last.target_hz;
        if (kind != TONE_PORTA) {
            target = last.pitch_hz * std::exp2(-cents_off_scale(last.pitch_hz) / 1200);
        }
        if (target <= 0) return;
        const double off = cents_between(last.pitch_hz, target);
        if (std::abs(off) <= LIMITS.pitch_cents) return;
        std::size_t stall = stop - 1;
        while (stall > start && at(stall - 1).pitch_hz == last.pitch_hz) --stall;
        const auto [held, held_end] = held_from(stall, run.ticks.size());
        if (held <= LIMITS.held_seconds + LIMITS.time_slack_seconds) return;
        Finding f = finding_at(run, start, ch, "unfinished slide", Severity::hard);
        if (kind == TONE_PORTA) {
            f.detail = format("tone portamento to %s stops %.0f cents %s it (near %s), heard "
                              "%.3f s (limits %.0f cents, %.1f s)",
                              note_name(target).c_str(), std::abs(off), off < 0 ? "under" : "over",
                              note_name(last.pitch_hz).c_str(), held, LIMITS.pitch_cents,
                              LIMITS.held_seconds);
        } else {
            f.detail = format("portamento %s ends %+.0f cents off %s, heard %.3f s (limits %.0f "
                              "cents, %.1f s)",
                              kind == PORTA_UP ? "up" : "down", off, note_name(target).c_str(),
                              held, LIMITS.pitch_cents, LIMITS.held_seconds);
        }
        report_hold(stall, held_end, f);
    }

    void scan_glides() {
        std::size_t start = 0;
        int kind = -1; // the glide's effect, -1 when none is running
        for (std::size_t i = 0; i < end; ++i) {
            const ChannelTick& c = at(i);
            if (!run.ticks[i].row_tick || !c.event) continue;
            const bool continues = kind >= 0 && c.effect == kind && c.note == 0 &&
                                   (kind == TONE_PORTA || c.parameter != 0);
            if (continues) continue;
            if (kind >= 0) glide_ended(start, i, kind);
            kind = -1;
            if (is_slide(c.effect, c.parameter)) {
                kind = c.effect;
                start = i;
            }
        }
        if (kind >= 0) glide_ended(start, end, kind);
    }

    static bool arpeggiating(const Tick& t, const ChannelTick& c) {
        if (c.effect != ARPEGGIO || c.parameter == 0) return false;
        return t.row_tick ? c.event : c.effect_runs;
    }

    void scan_arpeggios() {
        std::size_t written = 0; // the last row tick that wrote the arpeggio
        for (std::size_t i = 1; i < end; ++i) {
            const Tick& t = run.ticks[i];
            const ChannelTick& c = at(i);
            if (arpeggiating(t, c) && t.row_tick) written = i;
            if (!arpeggiating(run.ticks[i - 1], at(i - 1)) || arpeggiating(t, c) || c.note_start)
                continue;
            if (!pitched_at(run, t, ch) || accounted[i]) continue;
            const ChannelTick& w = at(written);
            const auto [held, held_end] = held_from(i, end);
            if (held <= LIMITS.held_seconds + LIMITS.time_slack_seconds) continue;
            // The chord tone it stopped on, counted from the note the arpeggio is built on.
            std::size_t root = written;
            while (root > 0 && !at(root).note_start) --root;
            const int over = scale_note(at(i).pitch_hz) - scale_note(at(root).pitch_hz);
            Finding f = finding_at(run, written, ch, "frozen arpeggio", Severity::hard);
            f.detail = format("arpeggio 0%02d stops on %s (%s) and rings %.3f s (limit %.1f s)",
                              w.parameter, note_name(at(i).pitch_hz).c_str(),
                              over == 0 ? "the root" : format("root +%d", over).c_str(), held,
                              LIMITS.held_seconds);
            report_hold(i, held_end, f);
        }
    }

    void scan_off_grid() {
        std::size_t i = 0;
        while (i < end) {
            const ChannelTick& c = at(i);
            const bool off = !sliding[i] && !accounted[i] && audible(c) && c.key &&
                             c.pitch_hz > 0 && pitched_at(run, run.ticks[i], ch) &&
                             std::abs(cents_off_scale(c.pitch_hz)) > LIMITS.pitch_cents;
            if (!off) {
                ++i;
                continue;
            }
            const std::size_t first = i;
            double heard = 0, worst = 0;
            for (; i < end; ++i) {
                const ChannelTick& d = at(i);
                const double cents = d.pitch_hz > 0 ? cents_off_scale(d.pitch_hz) : 0;
                if (sliding[i] || accounted[i] || !audible(d) || !d.key ||
                    std::abs(cents) <= LIMITS.pitch_cents)
                    break;
                heard += tick_seconds(run.ticks[i]);
                if (std::abs(cents) > std::abs(worst)) worst = cents;
            }
            if (heard < LIMITS.off_grid_seconds - LIMITS.time_slack_seconds) continue;
            Finding f = finding_at(run, first, ch, "off-grid pitch", Severity::hard);
            f.detail = format("%+.0f cents off %s for %.2f s (limit %.0f cents)", worst,
                              note_name(at(first).pitch_hz).c_str(), heard, LIMITS.pitch_cents);
            findings.push_back(f);
        }
    }
};

} // namespace

Findings check_pitch(const TuneRun& run) {
    Findings out;
    const std::size_t end = run.return_tick ? run.return_tick : run.ticks.size();
    for (int ch = 0; ch < CHANNELS; ++ch) {
        ChannelScan scan{
            run, ch, end, std::vector<bool>(run.ticks.size()), std::vector<bool>(run.ticks.size()),
            {}};
        scan.scan_glides();
        scan.scan_arpeggios();
        scan.scan_off_grid();
        out.insert(out.end(), scan.findings.begin(), scan.findings.end());
    }
    return out;
}

} // namespace md::lint
