// One fuzz input through the tune-notation compiler: a source it accepts must give a module the
// player accepts, that decompiles and compiles back to the same bytes and plays without breaking
// the player's invariants; a source it refuses must name each fault's file and line and give no
// module. A broken property aborts.
#pragma once

#include <string_view>

namespace md::fuzz {

// Returns true when the source compiled.
bool fuzz_one_notation(std::string_view text);

} // namespace md::fuzz
