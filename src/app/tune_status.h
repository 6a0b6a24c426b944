// The line a tune played alone shows on a terminal (through a ProgressLine): order entry,
// pattern, row, time and speed. Text only.
#pragma once

#include "music/player_state.h"

namespace md::app {

// "order 4/12  pattern 7  row 23  0:41.3  speed 6" into `out`: where `block` plays, `seconds`
// into the run.
void tune_status_text(char (&out)[120], const music::TuneBlock& block, double seconds);

} // namespace md::app
