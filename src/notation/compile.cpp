// Compile pipeline: notation -> Tune -> module bytes -> the music system's validator.
#include "notation/compile.h"

#include "music/module_check.h"
#include "notation/module_write.h"
#include "notation/notation_parse.h"
#include "notation/tempo_mark.h"

namespace md::notation {

// Takes notation text through parsing, an optional tempo check, writing and validation, stopping
// after the first stage that reports errors. The tune and warnings from parsing are returned even
// then, while the module is filled only once the bytes have passed the player's check.
CompileResult compile_notation(std::string_view text, const std::string& file_name,
                               std::optional<int> expected_tempo) {
    CompileResult result;
    ParseResult parsed = parse_notation(text, file_name);
    result.tune = std::move(parsed.tune);
    result.errors = std::move(parsed.errors);
    result.warnings = std::move(parsed.warnings);
    if (!result.errors.empty()) return result;
    if (expected_tempo) {
        // Assigning loses nothing, since errors is known to be empty here.
        result.errors = check_tempo_marks(result.tune, *expected_tempo, file_name);
        if (!result.errors.empty()) return result;
    }
    WriteResult written = write_module(result.tune, file_name);
    result.errors = std::move(written.errors);
    if (!result.errors.empty()) return result;
    // The player's own gate: a module the writer got wrong must never reach the build.
    md::music::ModuleCheck check = md::music::validate_module(written.bytes);
    if (!check.ok) {
        result.errors.push_back({file_name, 0,
                                 "the written module fails the player's check at offset " +
                                     std::to_string(check.offset) + ": " + check.message});
        return result;
    }
    result.module = std::move(written.bytes);
    return result;
}

} // namespace md::notation
