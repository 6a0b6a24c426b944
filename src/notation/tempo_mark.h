// The tempo mark a tune carries: effect 7 with a parameter of 32 or more names the ticks per
// second it was written for (the player does not act on it). Checked against the rate the tune
// table plays it at.
#pragma once

#include "music/tick_rate.h"
#include "notation/diagnostic.h"
#include "notation/tune.h"

#include <optional>
#include <string>
#include <string_view>

namespace md::notation {

inline constexpr int TEMPO_THRESHOLD = 32;

// A tick rate given on a command line (--tempo): decimal digits only, TEMPO_THRESHOLD..127 (the
// range of a tempo mark's parameter); nullopt for anything else.
std::optional<int> parse_tick_rate(std::string_view text);
inline constexpr int SPEED_EFFECT = 7;

// Every tempo mark in the tune must equal `expected`, and there must be at least one.
Diagnostics check_tempo_marks(const Tune& tune, int expected, const std::string& file_name);

// The tempo mark written first in the tune (pattern by pattern, row by row), if any.
std::optional<int> tempo_mark(const Tune& tune);
// The tick rate pair closest to `ticks_per_second`: frame counts a + b = 140 / rate, split evenly
// (35, 47 and 70 ticks a second give the pairs the tune table plays the set at).
md::music::TickRatePair rate_pair_for(int ticks_per_second);

} // namespace md::notation
