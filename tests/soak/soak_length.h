// How many frames a soak runs: the number in MUSICDISK_SOAK_FRAMES when it is set (252000 is the
// full hour), otherwise the short default that CI runs. Nothing else is configured this way.
#pragma once

#include <cstdint>

namespace md::soak {

inline constexpr std::uint32_t FULL_SOAK_FRAMES = 70 * 3600; // one hour at 70 frames a second

// MUSICDISK_SOAK_FRAMES when it is set, otherwise `short_default`; 0 when it is set to anything
// but a positive whole number (the soaks refuse to run then, rather than run a length not asked).
std::uint32_t soak_frames(std::uint32_t short_default);

} // namespace md::soak
