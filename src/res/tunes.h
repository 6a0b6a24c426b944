// The nine built-in tunes in menu order: their module bytes, compiled at build time by tunec from
// assets/tunes/NN-*.tune, and the tick rate pair each is played at. A tune whose source file is not
// there yet has an empty span (a build with MUSICDISK_REQUIRE_ALL_TUNES=ON refuses that).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace md::res {

inline constexpr int TUNE_COUNT = 9;

// Module bytes of tunes 1..9 at indices 0..8 (generated source).
extern const std::span<const std::uint8_t> TUNE_MODULES[TUNE_COUNT];

// Frame counts used alternately between ticks: (2, 2) is 35 ticks a second, (1, 1) 70, (1, 2) 46.7.
inline constexpr std::array<std::uint8_t, 2> TICK_RATE_PAIRS[TUNE_COUNT] = {
    {2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 1}, {2, 2}, {1, 2}, {2, 2}, {2, 2}};

} // namespace md::res
