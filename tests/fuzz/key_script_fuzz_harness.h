// One fuzz input through the --input key-script parser: a script it accepts must come back the
// same from its own written form and play into a PC keyboard without breaking the queue; a script
// it refuses must say why and give no events. A broken property aborts.
#pragma once

#include <string_view>

namespace md::fuzz {

// Returns true when the script was accepted.
bool fuzz_one_key_script(std::string_view text);

} // namespace md::fuzz
