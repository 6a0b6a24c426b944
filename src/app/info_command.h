// `musicdisk info N|FILE`: checks a module and prints one "name: value" line per fact.
#pragma once

#include "app/options.h"

#include <cstdio>

namespace md::app {

// Returns the exit status: 0 with the facts on `out`, or 1 with one line on `err` naming the
// module, the offset and what is wrong (or that the file cannot be read).
int run_info_command(const Options& options, std::FILE* out, std::FILE* err);

} // namespace md::app
