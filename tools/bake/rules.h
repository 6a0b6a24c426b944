// Every format rule of the visual resource set, checked on what the baker is about to write:
// sizes, dimensions, colour ranges, character sets, the derived resources, the palettes' entry
// ranges and stored forms, the fixed tables. Messages name the asset line (or generator) at fault.
#pragma once

#include "bake/resource_set.h"

namespace bake {

void check_resource_set(const ResourceSet& set, Diagnostics& diag);

// The size in bytes each resource must have, by name (0 for an unknown name).
std::size_t required_size(const std::string& name);

} // namespace bake
