// Instrument kinds by name and sound, and the channel roles by what sounds most.
#include "lint/roles.h"

#include "lint/thresholds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace md::lint {
namespace {

// A word counts wherever it stands in the name, even inside a longer word, so the order of the
// calls below settles names that match several lists.
bool has(std::string_view name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return name.find(w) != std::string_view::npos; });
}

} // namespace

// The first matching list wins. "Bass Drum 2" must meet the kick test before DRUM would make it a
// drum or BASS a bass, and "Snare Drum" must meet SNARE before DRUM. Only a name that matches no
// list is judged by its registers.
Kind instrument_kind(const InstrumentInfo& instrument) {
    std::string name = instrument.name;
    // The cast to unsigned char matters: toupper is undefined for a negative char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (has(name, {"KICK", "BASS DRUM"})) return Kind::kick;
    if (has(name, {"SNARE", "CLAP", "RIM", "BRUSH"})) return Kind::snare;
    if (has(name, {"HAT", "SHAKER", "RIDE"})) return Kind::hat;
    if (has(name, {"TOM", "CRASH", "CYMBAL", "DRUM", "PERC"})) return Kind::drum;
    // Sound effects slide through pitches rather than play notes.
    if (has(name, {"SWEEP", "RISER", "NOISE", "LASER", "FX"})) return Kind::drum;
    if (has(name, {"BASS", "SUB"})) return Kind::bass;
    if (has(name, {"LEAD"})) return Kind::lead;
    // Strong feedback on a loud modulator is noise (a hiss, a wash) whatever its name.
    const int feedback = (instrument.registers[10] >> 1) & 7;
    // The low six bits attenuate, so a smaller value is louder and the limit is an upper bound.
    const int modulator_level = instrument.registers[1] & 63;
    if (feedback >= LIMITS.noise_feedback && modulator_level <= LIMITS.noise_modulator_level)
        return Kind::drum;
    return Kind::pitched;
}

bool is_pitched(Kind kind) {
    return kind == Kind::pitched || kind == Kind::lead || kind == Kind::bass;
}

bool audible(const ChannelTick& c) {
    return c.level_db >= LIMITS.audible_db;
}

bool pitched_at(const TuneRun& run, const Tick& t, int ch) {
    const std::uint8_t n = t.channels[ch].instrument;
    // Instrument numbers start at 1, with 0 for none, hence the test before the n - 1 index.
    return n != 0 && is_pitched(instrument_kind(run.instruments[n - 1]));
}

Roles find_roles(const TuneRun& run, std::size_t first, std::size_t last) {
    Roles roles;
    // Indexed by instrument number directly: slot 0 stays empty and numbers must stay below 27.
    std::array<std::array<int, 27>, CHANNELS> heard{};
    std::array<double, CHANNELS> pitch_sum{}, pitch_ticks{};
    for (std::size_t i = first; i < last && i < run.ticks.size(); ++i) {
        for (int ch = 0; ch < CHANNELS; ++ch) {
            const ChannelTick& c = run.ticks[i].channels[ch];
            if (c.level_db < LIMITS.present_db || c.instrument == 0) continue;
            ++heard[ch][c.instrument];
            if (c.pitch_hz > 0) {
                // Summing logarithms averages in octaves: 100 Hz and 400 Hz average to 200 Hz, not
                // 250 Hz.
                pitch_sum[ch] += std::log2(c.pitch_hz);
                ++pitch_ticks[ch];
            }
        }
    }
    for (int ch = 0; ch < CHANNELS; ++ch) {
        const auto& h = heard[ch];
        // Skips slot 0. On a tie max_element keeps the first, so the lower instrument number wins.
        const auto best = std::max_element(h.begin() + 1, h.end());
        if (*best == 0) continue;
        roles.main_instrument[ch] = static_cast<int>(best - h.begin());
        roles.kind[ch] = instrument_kind(run.instruments[roles.main_instrument[ch] - 1]);
    }
    // The lowest channel of that kind, or -1.
    auto first_of = [&](Kind k) {
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (roles.main_instrument[ch] && roles.kind[ch] == k) return ch;
        return -1;
    };
    roles.lead = first_of(Kind::lead);
    if (roles.lead < 0 && roles.main_instrument[0] && is_pitched(roles.kind[0])) roles.lead = 0;
    roles.bass = first_of(Kind::bass);
    // With no instrument of kind bass, the pitched channel with the lowest mean pitch takes the
    // role. The lead is passed over, so the lead must be settled first.
    if (roles.bass < 0) {
        double lowest = 1e9;
        for (int ch = 0; ch < CHANNELS; ++ch) {
            if (ch == roles.lead || !roles.main_instrument[ch] || !is_pitched(roles.kind[ch]) ||
                pitch_ticks[ch] == 0)
                continue;
            const double mean = pitch_sum[ch] / pitch_ticks[ch];
            if (mean < lowest) {
                lowest = mean;
                roles.bass = ch;
            }
        }
    }
    roles.kick = first_of(Kind::kick);
    return roles;
}

} // namespace md::lint
