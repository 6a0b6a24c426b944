// The chip's fixed tables: log-sine and exponent ROMs, the key scale level ROM, the multipliers,
// and the derived per-waveform and envelope-step tables. Built once at start-up; they hold no
// state.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace md::chip {

// Attenuation in the log domain is counted in 1/256 of a halving (about 0.0235 dB); the
// envelope's 9-bit level is in 0.1875 dB steps, 8 of those units each.

// Flag in a wave_log entry: the operator's output is negated (bit inversion); it selects the
// negated half of signed_exp.
inline constexpr std::uint16_t WAVE_NEGATIVE = 0x2000;
// A wave_log attenuation so large that the exponent stage gives 0 whatever the envelope, and
// which is never negated: the waveform is cut to 0 there.
inline constexpr std::uint16_t WAVE_SILENT = 0x1000;

// Frequency multiple field 0..15 -> twice the multiplier (1/2, 1, 2 ... 10, 10, 12, 12, 15, 15),
// from the datasheet.
inline constexpr std::array<std::uint8_t, 16> MULTIPLIER_X2 = {1,  2,  4,  6,  8,  10, 12, 14,
                                                               16, 18, 20, 20, 24, 24, 30, 30};

// Key scale level by the top four F-number bits: the attenuation at block 7 in 0.375 dB units
// (the datasheet's table at 3 dB per octave, 0 to 21 dB, times 8/3); less 8 per octave below.
inline constexpr std::array<std::uint8_t, 16> KEY_SCALE_LEVEL_ROM = {
    0, 24, 32, 37, 40, 43, 45, 47, 48, 50, 51, 52, 53, 54, 55, 56};

// The envelope counter's state in one sample, reduced to what decides the steps: its low bit,
// the trailing zeros of the rest (capped at 13) and that rest's low two bits.
inline constexpr int ENVELOPE_SELECTORS = 2 * 14 * 4;

struct Opl2Tables {
    // Quarter-wave log-sine ROM: -log2(sin((i + 0.5) * pi / 512)) * 256 rounded, i = 0..255
    // (4.8 fixed point, 1/256 of a halving), from the formula.
    std::array<std::uint16_t, 256> log_sin;
    // Exponent ROM: (2^(i / 256) - 1) * 1024 rounded, i = 0..255 (10-bit fraction), from the
    // formula; the stage output is (1024 + exp[~a & 255]) * 2 >> (a >> 8).
    std::array<std::uint16_t, 256> exp;
    // Waveform 0..3 (times 1024) plus 10-bit phase -> that point's log-sine attenuation, with
    // WAVE_NEGATIVE on the negative half and WAVE_SILENT where the waveform is cut to 0; built
    // from log_sin.
    std::array<std::uint16_t, 4 * 1024> wave_log;
    // Total log-domain attenuation 0..8191 -> the exponent stage's 13-bit output (exp_output
    // below), and the same plus WAVE_NEGATIVE -> its bit inversion: a wave_log entry plus an
    // operator's attenuation gives its signed output in one lookup.
    std::array<std::int16_t, 2 * 8192> signed_exp;
    // Envelope selector (envelope_selector()) and effective rate 0..63 -> level steps taken in
    // that sample (0, 1, 2 or 4); built from the rate rules in opl2_tables.cpp.
    std::array<std::array<std::uint8_t, 64>, ENVELOPE_SELECTORS> envelope_step;
};

// The tables, built on first use.
const Opl2Tables& opl2_tables();

// Selector of envelope_step for the envelope counter value `counter` (advanced once per sample):
// its low bit, the trailing zeros of the rest (capped at 13) and the rest's low two bits.
inline int envelope_selector(std::uint32_t counter) {
    std::uint32_t tick = counter >> 1;
    int zeros = tick == 0 ? 13 : std::min(std::countr_zero(tick), 13);
    return (static_cast<int>(counter & 1) * 14 + zeros) * 4 + static_cast<int>(tick & 3);
}

// The operator's output from a total log-domain attenuation: 13 bits, before the sign.
inline int exp_output(const Opl2Tables& t, int attenuation) {
    if (attenuation >> 8 > 15) return 0;
    return ((1024 | t.exp[(attenuation & 0xFF) ^ 0xFF]) << 1) >> (attenuation >> 8);
}

} // namespace md::chip
