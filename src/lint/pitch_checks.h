// The hard pitch findings, read from the player's pitch on every tick: slides that stop before
// their target, arpeggios left frozen on one note, and held pitches off the scale.
#pragma once

#include "lint/finding.h"
#include "lint/tune_run.h"

namespace md::lint {

// Unfinished slides, frozen arpeggios and off-grid pitch on the first pass [0, run.return_tick).
Findings check_pitch(const TuneRun& run);

} // namespace md::lint
