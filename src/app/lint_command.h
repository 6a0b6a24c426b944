// `musicdisk lint N|FILE`: plays built-in tune N or a module file through the player and chip and
// prints what a listener would hear (the report of src/lint/lint.h).
#pragma once

#include "app/options.h"

#include <cstdio>

namespace md::app {

// Returns the exit status: 0 with the report on `out`, 1 when the report has a hard finding, or
// 1 with one line on `err` when the module cannot be read or is invalid.
int run_lint_command(const Options& options, std::FILE* out, std::FILE* err);

} // namespace md::app
