// Builds the chip's tables from their formulas and the envelope rate rules. Runs once; nothing
// here is on the per-sample path.
#include "chip/opl2_tables.h"

#include <cmath>
#include <numbers>

namespace md::chip {
namespace {

// Per sample the envelope counter advances by one. Its low bit alternates the two halves of a
// step period; the rest (the "tick") counts pairs of samples.
//
// Rates below 48 step by 1, only in the second half, when the tick's trailing zeros number
// 11 - rate/4, or 12 - rate/4 with bit 1 of rate set, or 13 - rate/4 with bit 0 set: each rate/4
// doubles the speed and the low two bits add a quarter each (4, 5, 6, 7 steps per 4 periods).
//
// Rates 48 and up step in every sample: the shift is rate/4 - 12 plus one in the samples the
// 4-step pattern of the low two bits marks (by the tick's low two bits); a shift of 0 is taken as
// the counter's low bit, so rate 48 still steps every other sample. A shift s gives 2^(s-1)
// steps, at most 4. FAST_PATTERN: by the low two bits of the rate, which of the tick's four
// values add one (none, one, two or three of them).
constexpr std::array<std::array<std::uint8_t, 4>, 4> FAST_PATTERN = {
    {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}}};

int increment_for(int rate, int half, int tick_zeros, int tick_low) {
    if (rate == 0) return 0;
    int high = rate >> 2, low = rate & 3;
    if (high < 12) {
        if (half == 0) return 0;
        int need = 11 - high;
        bool step = tick_zeros == need || (tick_zeros == need + 1 && (low & 2)) ||
                    (tick_zeros == need + 2 && (low & 1));
        return step ? 1 : 0;
    }
    int shift = (high - 12) + FAST_PATTERN[low][tick_low];
    if (shift == 0) shift = half;
    if (shift > 3) shift = 3;
    return shift == 0 ? 0 : 1 << (shift - 1);
}

Opl2Tables build_tables() {
    Opl2Tables t{};
    for (int i = 0; i < 256; ++i) {
        double s = std::sin((i + 0.5) * std::numbers::pi / 512.0);
        t.log_sin[i] = static_cast<std::uint16_t>(std::lround(-std::log2(s) * 256.0));
        t.exp[i] = static_cast<std::uint16_t>(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
    }
    for (int a = 0; a < 8192; ++a) {
        t.signed_exp[a] = static_cast<std::int16_t>(exp_output(t, a));
        t.signed_exp[WAVE_NEGATIVE + a] = static_cast<std::int16_t>(~exp_output(t, a));
    }
    for (int phase = 0; phase < 1024; ++phase) {
        int quarter = phase & 0xFF;
        if (phase & 0x100) quarter ^= 0xFF; // second and fourth quarters run backwards
        std::uint16_t level = t.log_sin[quarter];
        bool negative_half = (phase & 0x200) != 0;
        bool odd_quarter = (phase & 0x100) != 0;
        std::uint16_t* w = t.wave_log.data() + phase;
        w[0 * 1024] = negative_half ? (level | WAVE_NEGATIVE) : level; // sine
        w[1 * 1024] = negative_half ? WAVE_SILENT : level;             // half sine
        w[2 * 1024] = level;                                           // absolute sine
        w[3 * 1024] = odd_quarter ? WAVE_SILENT : level;               // pulse sine
    }
    for (int sel = 0; sel < ENVELOPE_SELECTORS; ++sel) {
        int half = sel / (14 * 4), zeros = (sel / 4) % 14, low = sel % 4;
        for (int rate = 0; rate < 64; ++rate)
            t.envelope_step[sel][rate] =
                static_cast<std::uint8_t>(increment_for(rate, half, zeros, low));
    }
    return t;
}

} // namespace

const Opl2Tables& opl2_tables() {
    static const Opl2Tables tables = build_tables();
    return tables;
}

} // namespace md::chip
