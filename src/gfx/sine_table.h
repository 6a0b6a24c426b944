// The SineTable: 1,024 steps of a fixed-point rotation, built once at start-up. Only the cosine
// is read (by the selector arrows); the sine is the other half of the rotation state.
#pragma once

#include <array>
#include <cstdint>

namespace md::gfx {

inline constexpr std::size_t SINE_TABLE_ENTRIES = 1024;
// One rotation step: (p, q) turned by 201/32768 radian with 32767/32768 in place of the cosine.
inline constexpr std::int32_t SINE_STEP_COS = 32767;
inline constexpr std::int32_t SINE_STEP_SIN = 201;

// Entry k: cosine and sine (16.16 signed) of the rotation state after k + 1 steps.
struct SineEntry {
    std::int32_t cosine = 0;
    std::int32_t sine = 0;
};
using SineTable = std::array<SineEntry, SINE_TABLE_ENTRIES>;

// Starting from (65536, 0), each entry is the previous point times the step matrix, each new
// coordinate shifted right arithmetically by 15.
void build_sine_table(SineTable& table);

} // namespace md::gfx
