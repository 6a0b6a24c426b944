// Register writes and reset of the emulated chip: stores the register and brings the operators'
// derived values (phase step, level offset, effective rates) up to date. The per-sample work is
// in opl2_generate.cpp.
#include "chip/opl2.h"

#include "chip/opl2_tables.h"

#include <bit>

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
    return chip.tremolo_deep ? value >> 2 : value >> 4;
}

void refresh_phase_step(Opl2& chip, int slot) {
    const RegisterFile& r = chip.views[slot];
    int channel = slot_channel(slot);
    int fnum = fnumber(r, channel);
    if (vibrato(r, slot)) {
        // The vibrato counter as this slot sees it (SLOT_CLOCK_AHEAD, the carriers of channels 0-5
        // at the count itself).
        std::uint32_t counter =
            (chip.vibrato_counter + SLOT_CLOCK_AHEAD[static_cast<std::size_t>(slot)] +
             VIBRATO_PERIOD - 1) %
            VIBRATO_PERIOD;
        fnum += vibrato_offset(fnum, static_cast<int>(counter >> 10), vibrato_depth(r));
    }
    std::uint32_t base = (static_cast<std::uint32_t>(fnum) << block(r, channel)) >> 1;
    // The phase counts 2^19 per cycle; the multiplier 1/2 drops the lowest bit of the base.
    chip.ops[slot].phase_step = ((base * MULTIPLIER_X2[multiple(r, slot)]) >> 1) << 13;
}

// Total level and key scale level, the latter from the F-number and block as it takes them.
static void refresh_level_offset(Opl2& chip, int slot) {
    const RegisterFile& r = chip.views[slot];
    const RegisterFile& pitch = chip.level_views[slot];
    Opl2Operator& op = chip.ops[slot];
    int channel = slot_channel(slot);
    int ksl = 0;
    if (int field = key_scale_level(r, slot); field != 0) {
        int fnum = fnumber(pitch, channel);
        int value = KEY_SCALE_LEVEL_ROM[fnum >> 6] - 8 * (7 - block(pitch, channel));
        if (value < 0) value = 0;
        // Field 1 = 3 dB, 2 = 1.5 dB, 3 = 6 dB per octave; the value counts 0.375 dB units.
        static constexpr int SHIFT_LEFT[4] = {0, 1, 0, 2};
        ksl = value << SHIFT_LEFT[field];
    }
    op.level_offset = static_cast<std::uint16_t>((total_level(r, slot) << 2) + ksl);
    refresh_attenuation(op, slot_tremolo(chip, slot));
}

// The effective rates of the four envelope stages, from the registers as the rates take them.
static void refresh_rates(Opl2& chip, int slot) {
    const RegisterFile& r = chip.rate_views[slot];
    Opl2Operator& op = chip.ops[slot];
    int code = key_code(r, slot_channel(slot));
    int rate_offset = key_scale_rate(r, slot) ? code : code >> 2;
    int release = effective_rate(release_rate(r, slot), rate_offset);
    op.rate = {static_cast<std::uint8_t>(effective_rate(attack_rate(r, slot), rate_offset)),
               static_cast<std::uint8_t>(effective_rate(decay_rate(r, slot), rate_offset)),
               static_cast<std::uint8_t>(envelope_type(r, slot) ? 0 : release),
               static_cast<std::uint8_t>(release)};
    settle_stage(op);
}

static void refresh_operator(Opl2& chip, int slot) {
    const RegisterFile& r = chip.views[slot];
    Opl2Operator& op = chip.ops[slot];
    int sl = sustain_level(r, slot);
    op.sustain_level = static_cast<std::uint16_t>((sl == 15 ? 31 : sl) << 4);
    op.wave_base = static_cast<std::uint16_t>(waveform(r, slot) << 10);
    op.tremolo = tremolo(r, slot);
    refresh_level_offset(chip, slot);
    refresh_rates(chip, slot);
    refresh_phase_step(chip, slot);
}

void opl2_reset(Opl2& chip) {
    const std::uint32_t heard = chip.heard_channels;
    chip = Opl2{};
    chip.heard_channels = heard;
    chip.envelope_counter = ENVELOPE_CLOCK_START;
    chip.tremolo_counter = TREMOLO_START;
    chip.vibrato_counter = VIBRATO_START;
    chip.tremolo = tremolo_attenuation(chip);
    chip.tremolo_late = chip.tremolo;
    for (int slot = 0; slot < OPERATOR_COUNT; ++slot) refresh_operator(chip, slot);
}

// One slot takes a write: its view of the register changes and what the operator derives from it
// follows.
static void take_write(Opl2& chip, int slot, std::uint8_t reg, std::uint8_t value) {
    chip.views[slot][reg] = value;
    switch (write_kind(reg)) {
    case WriteKind::feedback: {
        const RegisterFile& r = chip.views[slot];
        int channel = reg & 0x0F, fb = feedback(r, channel);
        Opl2Channel& ch = chip.channels[channel];
        if (slot_is_carrier(slot)) {
            ch.modulated = !connection(r, channel);
        } else {
            ch.feedback_shift = static_cast<std::uint8_t>(fb == 0 ? 0 : 9 - fb);
        }
        break;
    }
    case WriteKind::operator_reg: {
        std::uint32_t step = chip.ops[slot].phase_step;
        refresh_operator(chip, slot);
        // A carrier takes a new multiplier one sample later than the rest of the register.
        if (reg < 0x40 && slot_is_carrier(slot) && chip.ops[slot].phase_step != step) {
            chip.ops[slot].phase_step = step;
            chip.deferred_steps |= 1u << slot;
        }
        break;
    }
    case WriteKind::channel_pitch:
    case WriteKind::chip_wide:
    case WriteKind::depth:
        refresh_operator(chip, slot);
        break;
    case WriteKind::none:
        break;
    }
}

constexpr std::uint8_t part_bit(WritePart part) {
    return static_cast<std::uint8_t>(1u << static_cast<int>(part));
}

static void take_first_pending(Opl2& chip) {
    const Opl2PendingWrite w = chip.pending[0];
    for (int i = 1; i < chip.pending_count; ++i) chip.pending[i - 1] = chip.pending[i];
    --chip.pending_count;
    if (w.parts == 0) {
        chip.tremolo_deep = (w.value & 0x80) != 0;
        return;
    }
    for (std::uint32_t slots = w.slots; slots != 0; slots &= slots - 1) {
        int slot = std::countr_zero(slots);
        // The rates and the key scale level take their views first, so that a view write
        // taken with them sees them.
        if (w.parts & part_bit(WritePart::rates)) chip.rate_views[slot][w.reg] = w.value;
        if (w.parts & part_bit(WritePart::level_pitch)) chip.level_views[slot][w.reg] = w.value;
        if (w.parts & part_bit(WritePart::view)) {
            take_write(chip, slot, w.reg, w.value);
        } else {
            if (w.parts & part_bit(WritePart::rates)) refresh_rates(chip, slot);
            if (w.parts & part_bit(WritePart::level_pitch)) refresh_level_offset(chip, slot);
        }
    }
}

void take_due_writes(Opl2& chip) {
    while (chip.pending_count > 0 && chip.pending[0].sample <= chip.now) take_first_pending(chip);
}

// Queues one write for the slots in `slots` at `sample`, after every write due no later.
static void queue_write(Opl2& chip, std::uint64_t sample, std::uint32_t slots, std::uint8_t reg,
                        std::uint8_t value, std::uint8_t parts) {
    // A full queue (more writes in flight than a bus can deliver in MAX_TAKE_DELAY samples):
    // the earliest is taken at once rather than lost.
    if (chip.pending_count == PENDING_WRITES_MAX) take_first_pending(chip);
    int at = chip.pending_count;
    while (at > 0 && chip.pending[at - 1].sample > sample) {
        chip.pending[at] = chip.pending[at - 1];
        --at;
    }
    chip.pending[at] = {sample, slots, reg, value, parts};
    ++chip.pending_count;
}

void opl2_write(Opl2& chip, std::uint8_t reg, std::uint8_t value, int arrival) {
    RegisterFile& r = chip.regs;
    if (reg >= 0xE0 && !waveform_select_enable(r)) return; // lost, the old waveform stays
    // A register written again with the value it has changes nothing for any slot: every write on
    // its way to them leaves it at this value too. (A driver writes a voice's registers for each
    // note, most of them unchanged.)
    if (r[reg] == value) return;
    r[reg] = value;
    WriteKind kind = write_kind(reg);
    if (kind == WriteKind::depth) {
        bool steps_now = chip.tremolo_counter % TREMOLO_STEP_SAMPLES == 0;
        queue_write(chip, chip.now + static_cast<std::uint64_t>(tremolo_depth_delay(steps_now)), 0,
                    reg, value, 0);
    }
    // The slots that take the write, by delay and part; then one queue entry per delay and set
    // of slots, with the parts that take it then.
    std::array<std::array<std::uint32_t, WRITE_PART_COUNT>, MAX_TAKE_DELAY + 1> by_delay{};
    for (std::uint32_t rest = write_slots(reg); rest != 0; rest &= rest - 1) {
        int slot = std::countr_zero(rest);
        const std::array<int, WRITE_PART_COUNT> delays = take_delays(kind, slot, arrival);
        for (int part = 0; part < WRITE_PART_COUNT; ++part)
            by_delay[static_cast<std::size_t>(delays[static_cast<std::size_t>(part)])]
                    [static_cast<std::size_t>(part)] |= 1u << slot;
    }
    for (int delay = 0; delay <= MAX_TAKE_DELAY; ++delay) {
        const auto& parts = by_delay[static_cast<std::size_t>(delay)];
        std::uint8_t queued = 0;
        for (int part = 0; part < WRITE_PART_COUNT; ++part) {
            if (parts[static_cast<std::size_t>(part)] == 0 || (queued >> part) & 1) continue;
            std::uint8_t same = 0;
            for (int other = part; other < WRITE_PART_COUNT; ++other)
                if (parts[static_cast<std::size_t>(other)] == parts[static_cast<std::size_t>(part)])
                    same |= static_cast<std::uint8_t>(1u << other);
            queue_write(chip, chip.now + static_cast<std::uint64_t>(delay),
                        parts[static_cast<std::size_t>(part)], reg, value, same);
            queued |= same;
        }
    }
}

std::uint8_t opl2_status(const Opl2&) {
    return OPL2_STATUS_IDLE;
}

} // namespace md::chip
