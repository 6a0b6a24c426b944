// Writes a Tune as notation text (docs/notation.md) that the reader turns back into the same Tune:
// full 64-row pattern grids, instruments by their fields (raw registers only when the fields
// cannot hold every bit). Formatting only; no checks.
#pragma once

#include "notation/tune.h"

#include <string>

namespace md::notation {

std::string write_notation(const Tune& tune);

// One cell as the grid shows it, e.g. "C#4 01 0037" or "... .. ....".
std::string format_cell(const Cell& cell);

} // namespace md::notation
