// Writing the resource set out as C++ sources that define the arrays declared in
// src/res/resources.h. Each file says it is generated and by what; nothing is checked here
// (rules.h runs first).
#pragma once

#include "bake/resource_set.h"

#include <string>
#include <vector>

namespace bake {

// The files write_sources makes, in the order the build lists them.
std::vector<std::string> generated_file_names();

// Writes every generated file into `out_dir` (which must exist); reports files it cannot write.
void write_sources(const ResourceSet& set, const std::string& out_dir, Diagnostics& diag);

} // namespace bake
