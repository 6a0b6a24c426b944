// The player clock: counts display frames down from the active tick rate pair and, when the count
// expires, decays the level meters and runs one sequencer tick; and the stop at quit. The show
// sets active_rate_pair, tick_countdown and current_tune; the clock never resets them.
#pragma once

#include "music/player_state.h"

namespace md::music {

// Once per displayed frame, in every phase of the show.
void player_clock_frame(Player& player);
// On the way out: silences the chip (opl_reset).
void player_stop(Player& player);

} // namespace md::music
