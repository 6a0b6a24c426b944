// Reads the tune notation (docs/notation.md) into a Tune, reporting every fault it finds with the
// file and line. Checks the notation's own rules and the format's limits that the text can break;
// the byte layout (track count, module size) is checked when the module is written.
#pragma once

#include "notation/diagnostic.h"
#include "notation/tune.h"

#include <optional>
#include <string>
#include <string_view>

namespace md::notation {

struct ParseResult {
    Tune tune;
    Diagnostics errors;   // empty when the source is sound
    Diagnostics warnings; // sound but doubtful: parameters whose effect is undefined
};

ParseResult parse_notation(std::string_view text, const std::string& file_name);

// A number of at most six decimal digits; no sign, so "-05" is not a number (a minus sign in an
// effect parameter once made a byte the player refuses). nullopt for anything else.
std::optional<int> parse_decimal(std::string_view s);

} // namespace md::notation
