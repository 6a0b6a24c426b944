// What `tunec lint` hands the lint for one file: the module it compiles to and the tick rate its
// tempo mark names (35, 47 or 70 ticks a second, as the tune table plays the set).
#pragma once

#include "music/tick_rate.h"
#include "tune.h"

#include <optional>

namespace tunec {

// The tick rate pair closest to `ticks_per_second`: frame counts a + b = 140 / rate, split evenly.
md::music::TickRatePair rate_pair_for(int ticks_per_second);
// The tempo mark (effect 7, parameter 32 or more) written first in the tune, if any.
std::optional<int> tempo_mark(const Tune& tune);

} // namespace tunec
