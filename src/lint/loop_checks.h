// What is heard where the song comes back to its loop point: notes carried over the join.
#pragma once

#include "lint/finding.h"
#include "lint/tune_run.h"

namespace md::lint {

// Channels that sound at the loop point on one pass and not on the other.
Findings check_loop_carry(const TuneRun& run);

} // namespace md::lint
