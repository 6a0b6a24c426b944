// Turns a Tune into module bytes: every distinct channel column is stored once as a Track, numbered
// in order of first use (pattern 0 channel 0 first), with runs of empty rows packed into run bytes.
// Reports the limits only the layout can break (track count, module size); it does not re-check
// what the notation reader already refused.
#pragma once

#include "notation/diagnostic.h"
#include "notation/tune.h"

#include <cstdint>
#include <string>
#include <vector>

namespace md::notation {

struct WriteResult {
    std::vector<std::uint8_t> bytes;
    Diagnostics errors;
};

// A column's entries: 3-byte note events and run bytes 0x81..0xC0 covering exactly 64 rows.
std::vector<std::uint8_t> encode_column(const Column& column);

WriteResult write_module(const Tune& tune, const std::string& file_name);

} // namespace md::notation
