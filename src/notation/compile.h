// The whole compile of one notation source: read, check the tempo mark when one is expected,
// write the module. The one entry point the command line, the build and the tests share.
#pragma once

#include "notation/diagnostic.h"
#include "notation/tune.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md::notation {

struct CompileResult {
    Tune tune;
    std::vector<std::uint8_t> module; // empty when there are errors
    Diagnostics errors;
    Diagnostics warnings;
};

CompileResult compile_notation(std::string_view text, const std::string& file_name,
                               std::optional<int> expected_tempo = std::nullopt);

} // namespace md::notation
