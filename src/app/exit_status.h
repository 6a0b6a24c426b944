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
    Stopped = 130,      // Ctrl+C stopped a run whose files would be incomplete
};

// `end` as the exit status; a frame limit is said on `err`.
int exit_status(show::RunEnd end, const Options& options, std::FILE* err);

} // namespace md::app
