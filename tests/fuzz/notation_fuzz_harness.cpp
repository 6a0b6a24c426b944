// The notation fuzz harness: compile, check the diagnostics, and for a compiled source the round
// trip through the module reader and the notation writer, then the module through the music
// harness (validator, a few thousand frames of play).
#include "notation_fuzz_harness.h"

#include "music_fuzz_harness.h"

#include "notation/compile.h"
#include "notation/module_read.h"
#include "notation/notation_write.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace md::fuzz {
namespace {

constexpr const char* FILE_NAME = "fuzz.tune";
constexpr std::size_t MAX_REPORTED_ERRORS = 50; // the compiler reports at most this many

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "notation fuzz: %s\n", what);
    std::abort();
}

void check_diagnostics(const md::notation::Diagnostics& list, std::string_view text) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const md::notation::Diagnostic& d : list) {
        if (d.file != FILE_NAME) broken("a diagnostic names another file");
        if (d.line < 0 || d.line > lines) broken("a diagnostic names a line the source lacks");
        if (d.message.empty()) broken("a diagnostic without a message");
        // The compiler's last gate: a source the reader accepted gave a module the player refuses.
        if (d.message.find("fails the player's check") != std::string::npos)
            broken("the writer produced a module the player refuses");
    }
}

} // namespace

bool fuzz_one_notation(std::string_view text) {
    const md::notation::CompileResult r = md::notation::compile_notation(text, FILE_NAME);
    check_diagnostics(r.errors, text);
    check_diagnostics(r.warnings, text);
    if (r.errors.size() > MAX_REPORTED_ERRORS) broken("more errors than the compiler reports");
    if (!r.errors.empty()) {
        if (!r.module.empty()) broken("a module despite errors");
        return false;
    }
    if (r.module.empty()) broken("no module and no error");

    const md::notation::ReadResult read = md::notation::read_module(r.module, "fuzz.mod");
    if (!read.errors.empty()) broken("the reader refuses a compiled module");
    const std::string again_text = md::notation::write_notation(read.tune);
    const md::notation::CompileResult again = md::notation::compile_notation(again_text, FILE_NAME);
    if (!again.errors.empty()) broken("the decompiled notation does not compile");
    if (again.module != r.module) broken("decompiling and compiling changed the module's bytes");

    if (!fuzz_one_module(r.module)) broken("the music harness refused a compiled module");
    return true;
}

} // namespace md::fuzz
