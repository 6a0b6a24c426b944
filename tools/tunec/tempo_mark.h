// The tempo mark a tune carries: effect 7 with a parameter of 32 or more names the ticks per
// second it was written for (the player does not act on it). Checked against the rate the tune
// table plays it at.
#pragma once

#include "diagnostic.h"
#include "tune.h"

#include <optional>
#include <string>
#include <string_view>

namespace tunec {

inline constexpr int TEMPO_THRESHOLD = 32;

// A tick rate given on a command line (--tempo): decimal digits only, TEMPO_THRESHOLD..127 (the
// range of a tempo mark's parameter); nullopt for anything else.
std::optional<int> parse_tick_rate(std::string_view text);
inline constexpr int SPEED_EFFECT = 7;

// Every tempo mark in the tune must equal `expected`, and there must be at least one.
Diagnostics check_tempo_marks(const Tune& tune, int expected, const std::string& file_name);

} // namespace tunec
