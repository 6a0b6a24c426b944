// Small helpers for the chip behaviour tests: a channel-0 voice set up in a few register writes,
// rendering, and measures of what comes out (RMS level, frequency, envelope in dB).
#pragma once

#include "chip/opl2.h"

#include <cstdint>
#include <vector>

namespace md::test {

struct Voice {
    int block = 4;
    int fnum = 0x244; // 440 Hz at block 4
    std::uint8_t mod_20 = 0x01, mod_40 = 0x3F, mod_60 = 0x00, mod_80 = 0x00, mod_e0 = 0;
    std::uint8_t car_20 = 0x21, car_40 = 0x00, car_60 = 0xF0, car_80 = 0x00, car_e0 = 0;
    std::uint8_t c0 = 0x00;
};

// A chip after reset with waveform select on and `v` loaded into channel 0, not keyed.
chip::Opl2 chip_with(const Voice& v);
// Writes channel 0's frequency with the key bit `key`.
void key(chip::Opl2& chip, const Voice& v, bool on);
std::vector<std::int16_t> render(chip::Opl2& chip, std::size_t count);

double rms(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to);
double db(double ratio);
// Frequency from the mean spacing of rising zero crossings (linear interpolation) in [from, to).
double frequency(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to);
// The chip's sample rate as the system counts it.
inline constexpr double RATE = 49716.0;

} // namespace md::test
