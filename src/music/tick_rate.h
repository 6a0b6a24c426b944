// TickRatePair: the two frame counts that a tune's sequencer ticks alternate between, at 70 frames
// a second; (a, b) gives 140 / (a + b) ticks a second. Only the pair; the clock is player_clock.h.
#pragma once

#include <cstdint>

namespace md::music {

struct TickRatePair {
    std::uint8_t a; // frames before the 1st, 3rd, 5th ... tick; 0 stands for 256
    std::uint8_t b; // frames before the 2nd, 4th, 6th ... tick; 0 stands for 256
};

// Byte `index` (0 = a, 1 = b) of the pair, as the clock reloads its countdown from it.
inline std::uint8_t rate_byte(TickRatePair pair, std::uint8_t index) {
    return index == 0 ? pair.a : pair.b;
}

} // namespace md::music
