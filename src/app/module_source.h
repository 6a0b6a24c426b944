// Where the `tune` and `info` commands get a module: built-in tune N (1..9) or a file, checked by
// the module validator before anything plays. Front-end code: it allocates and reads files.
#pragma once

#include "music/tick_rate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace md::app {

struct ModuleSource {
    std::string name;                // "tune N" or the file name, for messages
    std::vector<std::uint8_t> bytes; // the module
    music::TickRatePair rate;        // the tune's pair, or 2,2 for a file
};

// Loads and validates `arg`. On failure returns nothing and sets `error` to one line naming the
// tune or file, and for an invalid module the offset and what is wrong.
std::optional<ModuleSource> load_module_source(const std::string& arg, std::string& error);

} // namespace md::app
