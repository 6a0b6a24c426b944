// Register writes and reset of the emulated chip: stores the register and brings the operators'
// derived values (phase step, level offset, effective rates) up to date. The per-sample work is
// in opl2_generate.cpp.
#include "chip/opl2.h"

#include "chip/opl2_tables.h"

namespace md::chip {
namespace {

// Vibrato offset of the F-number in vibrato phase 0..7: a triangle of the top three F-number
// bits (halved at the shallow depth), reaching half of it in phases 1, 3, 5 and 7.
int vibrato_offset(int fnum, int phase, bool deep) {
    int range = (fnum >> 7) & 7;
    if (!deep) range >>= 1;
    int value = (phase & 1) ? range >> 1 : ((phase & 2) ? range : 0);
    return (phase & 4) ? -value : value;
}

// Key code of a channel: the block and one F-number bit (bit 9, or bit 8 with note select).
int key_code(const RegisterFile& r, int channel) {
    int fnum = fnumber(r, channel);
    int bit = note_select(r) ? (fnum >> 8) & 1 : (fnum >> 9) & 1;
    return (block(r, channel) << 1) | bit;
}

int effective_rate(int field, int rate_offset) {
    if (field == 0) return 0;
    int rate = 4 * field + rate_offset;
    return rate > 63 ? 63 : rate;
}

} // namespace

// A triangle over the 210 positions, 0, 1 .. 105 .. 1, a quarter of it at the deep depth
// (0..26 steps, 4.875 dB) and a sixteenth otherwise (0..6 steps, 1.125 dB).
int tremolo_attenuation(const Opl2& chip) {
    int position = static_cast<int>(chip.tremolo_counter / TREMOLO_STEP_SAMPLES);
    int value = position <= 105 ? position : 210 - position;
    return tremolo_depth(chip.regs) ? value >> 2 : value >> 4;
}

void refresh_phase_step(Opl2& chip, int slot) {
    const RegisterFile& r = chip.regs;
    int channel = slot_channel(slot);
    int fnum = fnumber(r, channel);
    if (vibrato(r, slot))
        fnum +=
            vibrato_offset(fnum, static_cast<int>(chip.vibrato_counter >> 10), vibrato_depth(r));
    std::uint32_t base = (static_cast<std::uint32_t>(fnum) << block(r, channel)) >> 1;
    // The phase counts 2^19 per cycle; the multiplier 1/2 drops the lowest bit of the base.
    chip.ops[slot].phase_step = ((base * MULTIPLIER_X2[multiple(r, slot)]) >> 1) << 13;
}

static void refresh_operator(Opl2& chip, int slot) {
    const RegisterFile& r = chip.regs;
    Opl2Operator& op = chip.ops[slot];
    int channel = slot_channel(slot);

    int ksl = 0;
    if (int field = key_scale_level(r, slot); field != 0) {
        int fnum = fnumber(r, channel);
        int value = KEY_SCALE_LEVEL_ROM[fnum >> 6] - 8 * (7 - block(r, channel));
        if (value < 0) value = 0;
        // Field 1 = 3 dB, 2 = 1.5 dB, 3 = 6 dB per octave; the value counts 0.375 dB units.
        static constexpr int SHIFT_LEFT[4] = {0, 1, 0, 2};
        ksl = value << SHIFT_LEFT[field];
    }
    op.level_offset = static_cast<std::uint16_t>((total_level(r, slot) << 2) + ksl);

    int code = key_code(r, channel);
    int rate_offset = key_scale_rate(r, slot) ? code : code >> 2;
    int release = effective_rate(release_rate(r, slot), rate_offset);
    op.rate = {static_cast<std::uint8_t>(effective_rate(attack_rate(r, slot), rate_offset)),
               static_cast<std::uint8_t>(effective_rate(decay_rate(r, slot), rate_offset)),
               static_cast<std::uint8_t>(envelope_type(r, slot) ? 0 : release),
               static_cast<std::uint8_t>(release)};
    int sl = sustain_level(r, slot);
    op.sustain_level = static_cast<std::uint16_t>((sl == 15 ? 31 : sl) << 4);
    op.wave_base = static_cast<std::uint16_t>(waveform(r, slot) << 10);
    op.tremolo = tremolo(r, slot);
    refresh_attenuation(op, tremolo_attenuation(chip));
    settle_stage(op);
    refresh_phase_step(chip, slot);
}

void opl2_reset(Opl2& chip) {
    chip = Opl2{};
    chip.tremolo = tremolo_attenuation(chip);
    for (int slot = 0; slot < OPERATOR_COUNT; ++slot) refresh_operator(chip, slot);
}

void opl2_write(Opl2& chip, std::uint8_t reg, std::uint8_t value) {
    RegisterFile& r = chip.regs;
    if (reg >= 0xE0 && !waveform_select_enable(r)) return; // lost, the old waveform stays
    r[reg] = value;

    if (reg == 0x08 || reg == 0xBD) {
        for (int slot = 0; slot < OPERATOR_COUNT; ++slot) refresh_operator(chip, slot);
    } else if (reg >= 0x20 && reg < 0xA0) {
        int slot = offset_slot(reg & 0x1F);
        if (slot < 0) return;
        std::uint32_t step = chip.ops[slot].phase_step;
        refresh_operator(chip, slot);
        // A carrier takes a new multiplier one sample later than the rest of the register.
        if (reg < 0x40 && slot_is_carrier(slot) && chip.ops[slot].phase_step != step) {
            chip.ops[slot].phase_step = step;
            chip.deferred_steps |= 1u << slot;
        }
    } else if (reg >= 0xE0) {
        if (int slot = offset_slot(reg - 0xE0); slot >= 0) refresh_operator(chip, slot);
    } else if (reg >= 0xC0 && reg <= 0xC8) {
        int channel = reg & 0x0F;
        int fb = feedback(r, channel);
        chip.channels[channel] = {static_cast<std::uint8_t>(fb == 0 ? 0 : 9 - fb),
                                  connection(r, channel)};
    } else if ((reg >= 0xA0 && reg <= 0xA8) || (reg >= 0xB0 && reg <= 0xB8)) {
        int channel = reg & 0x0F;
        refresh_operator(chip, 2 * channel);
        refresh_operator(chip, 2 * channel + 1);
    }
}

std::uint8_t opl2_status(const Opl2&) {
    return OPL2_STATUS_IDLE;
}

} // namespace md::chip
