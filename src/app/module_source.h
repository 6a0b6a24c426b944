// Where the `tune` and `info` commands get a module: built-in tune N (1..9) or a file, checked by
// the module validator before anything plays. Front-end code: it allocates and reads files.
#pragma once

#include "app/options.h"
#include "music/module_check.h"
#include "music/tick_rate.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace md::app {

struct ModuleSource {
    ModuleSource(std::string name, std::vector<std::uint8_t> bytes, music::TickRatePair rate,
                 music::CheckedModule module)
        : name(std::move(name)), bytes(std::move(bytes)), rate(rate), module(module) {}
    // Moves keep the bytes where `module` sees them; a copy would not.
    ModuleSource(ModuleSource&&) = default;
    ModuleSource& operator=(ModuleSource&&) = default;
    ModuleSource(const ModuleSource&) = delete;
    ModuleSource& operator=(const ModuleSource&) = delete;

    std::string name;                // "tune N" or the file name, for messages
    std::vector<std::uint8_t> bytes; // the module
    music::TickRatePair rate;        // the tune's pair, or 2,2 for a file
    music::CheckedModule module;     // `bytes`, checked
};

// Loads and validates `arg`. On failure returns nothing and sets `error` to one line naming the
// tune or file, and for an invalid module the offset and what is wrong.
std::optional<ModuleSource> load_module_source(const std::string& arg, std::string& error);

// The module a command names (`options.module`); on failure nothing, with the one line on `err`.
std::optional<ModuleSource> load_command_module(const Options& options, std::FILE* err);

// The tick rate pair a command plays `src` at: --rate when given, else the module's own.
music::TickRatePair chosen_rate(const Options& options, const ModuleSource& src);

} // namespace md::app
