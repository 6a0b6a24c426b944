/*
 * Turns a command's argument into a module ready to play: its bytes, a tick rate pair and a
 * checked view of those bytes. load_module_source picks the source by the argument's form, and
 * each successful path passes validate_module before a ModuleSource is made. Failures travel up as
 * text in `error` until load_command_module prints them.
 */
#include "app/module_source.h"

#include "app/file_read.h"
#include "music/module_check.h"
#include "notation/compile.h"
#include "notation/tempo_mark.h"
#include "res/tunes.h"


namespace md::app {

// The length test refuses a bare .tune, which is five characters. The match is case-sensitive.
bool is_notation_source(const std::string& path) {
    return path.size() > 5 && path.ends_with(".tune");
}

std::optional<std::string> read_source_text(const std::string& path, std::string& error) {
    return read_bounded_file(path, MAX_TEXT_BYTES, error);
}

std::optional<ModuleSource> compile_module_source(const std::string& name, std::string_view text,
                                                  std::string& error) {
    notation::CompileResult r = notation::compile_notation(text, name);
    if (!r.errors.empty()) {
        // The compiler's messages are joined by newlines, with none after the last.
        error.clear();
        for (const notation::Diagnostic& d : r.errors)
            error += (error.empty() ? "" : "\n") + notation::format_diagnostic(d);
        return std::nullopt;
    }
    const std::optional<int> mark = notation::tempo_mark(r.tune);
    const music::TickRatePair rate =
        mark ? notation::rate_pair_for(*mark) : music::TickRatePair{2, 2};
    // The compiler has run the module validator already; this gives the checked view.
    const music::ModuleCheck check = music::validate_module(r.module);
    if (!check.ok) {
        error = name + ": offset " + std::to_string(check.offset) + ": " + check.message;
        return std::nullopt;
    }
    return ModuleSource(name, std::move(r.module), rate, *check.module);
}

std::optional<ModuleSource> load_module_source(const std::string& arg, std::string& error) {
    if (is_notation_source(arg)) {
        const std::optional<std::string> text = read_source_text(arg, error);
        if (!text) return std::nullopt;
        return compile_module_source(arg, *text, error);
    }
    std::string name;
    std::vector<std::uint8_t> bytes;
    music::TickRatePair rate{2, 2};
    // A single digit 1..9 is a built-in tune, so 3 reads index 2 of the tables, and a file of that
    // name has to be given as ./3. Other arguments, 0 and 10 included, are file names.
    if (arg.size() == 1 && arg[0] >= '1' && arg[0] <= '9') {
        const int index = arg[0] - '1';
        const auto tune = res::TUNE_MODULES[index];
        name = "tune " + arg;
        if (tune.empty()) {
            error = name + ": not in this build";
            return std::nullopt;
        }
        // Copied, so that a built-in tune and a file both give a ModuleSource that owns its bytes.
        bytes.assign(tune.begin(), tune.end());
        rate = {res::TICK_RATE_PAIRS[index][0], res::TICK_RATE_PAIRS[index][1]};
    } else {
        name = arg;
        const std::optional<std::string> data = read_bounded_file(arg, MAX_MODULE_BYTES, error);
        if (!data) return std::nullopt;
        bytes.assign(data->begin(), data->end());
    }
    const music::ModuleCheck check = music::validate_module(bytes);
    if (!check.ok) {
        error = name + ": offset " + std::to_string(check.offset) + ": " + check.message;
        return std::nullopt;
    }
    // The vector's storage moves with it, so the checked view stays on the same bytes.
    return ModuleSource(std::move(name), std::move(bytes), rate, *check.module);
}

std::optional<ModuleSource> load_command_module(const Options& options, std::FILE* err) {
    std::string error;
    std::optional<ModuleSource> src = load_module_source(options.module, error);
    if (!src) std::fprintf(err, "musicdisk: %s\n", error.c_str());
    return src;
}

// The option parser has already held both numbers of --rate to 1..255, so they are used as they
// are.
music::TickRatePair chosen_rate(const Options& options, const ModuleSource& src) {
    return options.rate ? music::TickRatePair{options.rate->first, options.rate->second} : src.rate;
}

} // namespace md::app
