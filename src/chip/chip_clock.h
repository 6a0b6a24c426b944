// The chip's master clock and the sample rate it sets: the chip makes one output sample every 72
// clock cycles. Facts only; the bus (chip_bus.h) counts time in them.
#pragma once

#include <cstdint>

namespace md::chip {

inline constexpr std::uint32_t CHIP_CLOCK_HZ = 3'579'545;
inline constexpr int CLOCKS_PER_SAMPLE = 72; // master clocks in one sample period
inline constexpr double CHIP_SAMPLE_RATE = static_cast<double>(CHIP_CLOCK_HZ) / CLOCKS_PER_SAMPLE;
// The rate in whole hertz (49,716, 0.1 Hz above the chip's): a display frame is 1/70 of it, and
// sound files carry it, since their headers hold whole hertz.
inline constexpr std::uint32_t CHIP_FILE_RATE = 49'716;

} // namespace md::chip
