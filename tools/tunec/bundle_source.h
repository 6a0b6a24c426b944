// Writes the generated C++ source that links the built-in modules into the program as byte arrays
// behind md::res::TUNE_MODULES (declared in src/res/tunes.h). Text generation only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tunec {

inline constexpr int BUILT_IN_TUNES = 9;

// modules[i] is tune i + 1; an absent one becomes an empty span.
std::string
bundle_source(const std::array<std::optional<std::vector<std::uint8_t>>, BUILT_IN_TUNES>& modules);

} // namespace tunec
