// The soft checks: each adds its figure to the report and a warning (with the figure and its aim)
// when the figure is beyond it. They read the first pass, ticks [0, end) of the run.
#pragma once

#include "lint/lint.h"
#include "lint/roles.h"
#include "lint/tune_run.h"

namespace md::lint {

// What the voices do together and alone (voices.cpp): sustained semitone and minor-ninth rubs,
// the balance of lead, bass and the loudest pitched channel, the kick's low end, the lead's rests.
void check_clashes(const TuneRun& run, std::size_t end, TuneReport& report);
void check_balance(const TuneRun& run, const Roles& roles, std::size_t end, TuneReport& report);
void check_lead_rests(const TuneRun& run, const Roles& roles, std::size_t end, TuneReport& report);

// The form (form.cpp): how much of the song is new, repeated order entries, one progression all
// through; and the join at the loop: level and tempo either side.
void check_repetition(const TuneRun& run, const Roles& roles, std::size_t end, TuneReport& report);
void check_loop_join(const TuneRun& run, TuneReport& report);
// Beats a minute (beat_rows rows a beat) of the rows starting in chip samples [from, to).
double tempo_bpm(const TuneRun& run, std::uint64_t from, std::uint64_t to);

// The sound of the whole mix (level_checks.cpp): loudness, range, true peak, spectral balance.
void check_levels(const TuneRun& run, std::size_t end, TuneReport& report);

} // namespace md::lint
