// What each instrument and channel of a tune is for, as the lint needs it: pitched or drum, and
// which channels are the lead, the bass and the kick. Drawn from the instrument names the set
// uses (KICK, SNARE, HAT, BASS, LEAD ...) and from the sound (feedback 6 and 7 on a loud modulator
// is noise), with the channel layout of the set (lead on channel 0) where a name says nothing.
#pragma once

#include "lint/tune_run.h"

#include <array>

namespace md::lint {

// drum: any other drum, and sound effects (sweeps, risers, zaps).
enum class Kind { pitched, lead, bass, kick, snare, hat, drum };

Kind instrument_kind(const InstrumentInfo& instrument);
// Kick, snare, hat, other drums and effects have no pitch to judge.
bool is_pitched(Kind kind);

struct Roles {
    std::array<int, CHANNELS> main_instrument{}; // the most heard instrument, 0 for none
    std::array<Kind, CHANNELS> kind{};           // the main instrument's kind
    int lead = -1, bass = -1, kick = -1;         // channels, -1 when there is none
};

// Over ticks [first, last).
Roles find_roles(const TuneRun& run, std::size_t first, std::size_t last);

// Whether channel ch sounds a pitched instrument on tick t.
bool pitched_at(const TuneRun& run, const Tick& t, int ch);
bool audible(const ChannelTick& c);

} // namespace md::lint
