// The program's exit statuses, and how the end of a run of the show becomes one.
#pragma once

#include "app/options.h"
#include "show/show.h"

#include <cstdio>

namespace md::app {

enum class ExitStatus : int {
    Ok = 0,
    Failed = 1,         // an input or an output failed; one line on stderr says which and why
    BadCommandLine = 2, // with the usage text
    FrameLimit = 3,     // --frames stopped the show
    // A signal ends a run with 128 + its number (stop_request.h): 130 for SIGINT.
};

// `end` as the exit status, `stop_signal` the signal that ended the run by the show's quit (0:
// none); a frame limit or a signal is said on `err`.
int exit_status(show::RunEnd end, int stop_signal, const Options& options, std::FILE* err);

} // namespace md::app
