// `musicdisk replay TRACE`: a captured register trace (the program's own --trace output, or a
// reference log) played back through the chip: into a WAV file with --wav, else in real time
// through the sound device. Writes go on the reference schedule (2 samples apart from each frame's
// first sample) or, with --bus, at the program's own bus timing.
#pragma once

#include "app/options.h"

#include <cstdio>

namespace md::app {

// Runs the command; returns the exit status (0, or 1 with a message on `err`).
int run_replay_command(const Options& options, std::FILE* err);

} // namespace md::app
