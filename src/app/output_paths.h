// The checks of a command line's output files against each other: no path left empty, and no two
// outputs on one file (a run would write one corrupt file and report success). It opens nothing.
#pragma once

#include "app/options.h"

#include <string>

namespace md::app {

// Whether `a` and `b` name one file as the file system sees it: the same device and inode when
// both exist, else the same path once made absolute and normal.
bool same_file(const std::string& a, const std::string& b);

// The first fault of the output paths in `options` as one line, or an empty string.
std::string output_paths_fault(const Options& options);

} // namespace md::app
