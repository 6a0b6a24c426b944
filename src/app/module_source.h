// Where the `tune`, `info` and `lint` commands get a module: built-in tune N (1..9), a notation
// source (FILE.tune, compiled here) or a module file, checked by the module validator before
// anything plays. Front-end code: it allocates and reads files.
#pragma once

#include "app/options.h"
#include "music/module_check.h"
#include "music/tick_rate.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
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
    music::TickRatePair rate;        // the tune's pair, its tempo mark's, or 2,2 for a module file
    music::CheckedModule module;     // `bytes`, checked
};

// Loads and validates `arg`. On failure returns nothing and sets `error` to one line naming the
// tune or file, and for an invalid module the offset and what is wrong.
std::optional<ModuleSource> load_module_source(const std::string& arg, std::string& error);

// True for a name the notation compiler takes (it ends in .tune).
bool is_notation_source(const std::string& path);
// The whole of a file, or nullopt with `error` set to one line naming it.
std::optional<std::string> read_source_text(const std::string& path, std::string& error);
// Compiles notation `text` (from file `name`); its first tempo mark gives the tick rate pair (2,2
// without one). On failure `error` holds the compiler's messages, "file:line: error: ...", one a
// line.
std::optional<ModuleSource> compile_module_source(const std::string& name, std::string_view text,
                                                  std::string& error);

// The module a command names (`options.module`); on failure nothing, with the one line on `err`.
std::optional<ModuleSource> load_command_module(const Options& options, std::FILE* err);

// The tick rate pair a command plays `src` at: --rate when given, else the module's own.
music::TickRatePair chosen_rate(const Options& options, const ModuleSource& src);

} // namespace md::app
