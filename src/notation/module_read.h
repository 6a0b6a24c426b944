// Turns module bytes back into a Tune, checking the format's limits and validity rules on the way
// (errors name the byte offset). Unplayed details that the Tune cannot hold (track numbering, how
// runs are split, bytes behind a NUL) are dropped; everything the player reads is kept.
#pragma once

#include "notation/diagnostic.h"
#include "notation/tune.h"

#include <cstdint>
#include <span>
#include <string>

namespace md::notation {

struct ReadResult {
    Tune tune;
    Diagnostics errors;
};

ReadResult read_module(std::span<const std::uint8_t> bytes, const std::string& file_name);

} // namespace md::notation
