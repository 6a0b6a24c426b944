// `musicdisk album DIR`: the built-in tunes rendered as tagged sound files (intro, the loop
// --loops times, a fade of --fade seconds), a playlist in track order and the cover picture.
#pragma once

#include "app/options.h"

#include <cstdio>

namespace md::app {

// Progress and failures go to `err`. Returns 0 when every file is written, 1 when one cannot be
// (nothing is left under its name), 128 + the signal's number when a signal stopped the run.
int run_album_command(const Options& options, std::FILE* err);

} // namespace md::app
