// `musicdisk tune N|FILE`: one tune without the show. The tune's pair (or --rate) paces the
// clock from a fresh countdown; each frame waits for the retrace and runs the player clock; the
// chip is silenced after the last frame, or when SIGINT, SIGTERM, SIGHUP or SIGQUIT stops the run
// (the files completed all the same; the status is then 128 + the signal's number). --from starts
// part-way, --solo and --mute choose the channels heard, --watch follows a source's saves; on a
// terminal a status line shows where the song is.
#pragma once

#include "app/options.h"

#include <cstdio>

namespace md::app {

// Runs the command; returns the exit status (0; 1 with a message on `err`; 2 for a --from
// outside the song).
int run_tune_command(const Options& options, std::FILE* err);

} // namespace md::app
