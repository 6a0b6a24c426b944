// Compile pipeline: notation -> Tune -> module bytes.
#include "compile.h"

#include "module_write.h"
#include "notation_parse.h"
#include "tempo_mark.h"

namespace tunec {

// Runs notation text through parsing, an optional tempo-mark check and module writing, and returns
// after the first stage that reports errors. The tune and the warnings are kept even then.
CompileResult compile_notation(std::string_view text, const std::string& file_name,
                               std::optional<int> expected_tempo) {
    CompileResult result;
    ParseResult parsed = parse_notation(text, file_name);
    result.tune = std::move(parsed.tune);
    result.errors = std::move(parsed.errors);
    result.warnings = std::move(parsed.warnings);
    if (!result.errors.empty()) return result;
    if (expected_tempo) {
        // The list is empty here, so assigning to it loses no parse errors.
        result.errors = check_tempo_marks(result.tune, *expected_tempo, file_name);
        if (!result.errors.empty()) return result;
    }
    WriteResult written = write_module(result.tune, file_name);
    result.errors = std::move(written.errors);
    if (result.errors.empty()) result.module = std::move(written.bytes);
    return result;
}

} // namespace tunec
