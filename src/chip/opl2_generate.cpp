// The per-sample work of the emulated chip: envelope and phase generators, the two LFOs, the
// operators, the channel connections and the output stage. Allocation-free; no register decoding
// beyond the channel's connection byte.
#include "chip/opl2.h"

#include "chip/opl2_tables.h"

#include <algorithm>

namespace md::chip {
namespace {

// Where each slot's envelope generator stands against the envelope clock, by slot (2 * channel +
// carrier): 0, 1 or 2 samples further on than the clock as chip.envelope_counter counts it. The
// envelope of a modulator is worked out one sample ahead of the carrier of its channel, and the
// operators of channels 6-8, the last six slots of the sequence, work one sample behind the rest
// (the chan_*_fm_fast and chan_*_additive recordings: attack and release steps of every slot land
// on the recorded sample only like this).
constexpr std::array<std::uint8_t, OPERATOR_COUNT> ENVELOPE_CLOCK_AHEAD = {
    2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 0, 1, 0, 1, 0};

// Channels whose modulator, heard directly (connection 1), reaches the sum in the sample it is
// made: the modulators of channels 6-8 come late enough in the slot sequence to make it, the
// others reach the next sample's sum.
constexpr std::uint32_t MODULATOR_HEARD_AT_ONCE = 0b111000000;

// The key edge an operator samples: key-on restarts the attack (at once to full level at rates
// 60 and up), key-off starts the release.
inline void take_key(Opl2Operator& op, bool key, int& level) {
    if (key) {
        op.stage = EnvelopeStage::attack;
        op.phase = 0;
        if (op.rate[0] >= 60) level = 0;
    } else {
        op.stage = EnvelopeStage::release;
    }
    op.key = key;
}

// One envelope clock for one operator: the stage's step, then the key edge sampled this sample
// (only possible when KEYS: in the first sample after register writes).
template <bool KEYS>
inline void clock_envelope(Opl2Operator& op, const std::uint8_t* steps, bool key, int tremolo) {
    int n = steps[op.stage_rate];
    if (n == 0 && (!KEYS || key == op.key)) [[likely]]
        return;
    int level = op.level;
    if (n != 0) {
        if (op.stage == EnvelopeStage::attack) {
            // Exponential: a step closes n/8 of the distance to full level. Rates 60 and up
            // jump to full level at the key-on and take no steps after it: an attack rate raised
            // to 15 during an attack leaves the level where it is.
            if (op.stage_rate < 60) level += (~level * n) >> 3;
        } else {
            level += n;
            if (level >= 0x1F8) level = ENVELOPE_MAX; // the last steps drop straight to the end
        }
    }
    if (KEYS && key != op.key) take_key(op, key, level);
    op.level = static_cast<std::uint16_t>(level);
    refresh_attenuation(op, tremolo);
    settle_stage(op);
}

// Advances the phase by one sample.
inline void clock_phase(Opl2Operator& op) {
    op.phase += op.phase_step;
}

// The operator's output at its current phase and envelope, for a phase modulation `modulation`
// (in 1/1024 of a cycle).
inline int operator_output(const Opl2Tables& t, const Opl2Operator& op, int modulation) {
    int index = (static_cast<int>(op.phase >> 22) + modulation) & 1023;
    return t.signed_exp[t.wave_log[op.wave_base + index] + op.attenuation];
}

// What an operator's output adds to the channel sum: nothing once its envelope has died away
// (at full attenuation outside the attack), unless the key-on that restarts it has just come.
template <bool KEYS> inline int heard(const Opl2Operator& op, int value, bool key) {
    return (op.dead && !(KEYS && key && !op.key)) ? 0 : value;
}

// One sample. The key bits can change only through register writes, between calls, so only the
// first sample of a call (KEYS) has key edges to look for, and only the last (LAST) leaves
// outputs that a key edge may need.
template <bool KEYS, bool LAST>
inline std::int16_t generate_sample(Opl2& chip, const Opl2Tables& t) {
    // The envelope steps of this sample for each of the three positions against the clock.
    const std::array<const std::uint8_t*, 3> steps = {
        t.envelope_step[envelope_selector(chip.envelope_counter)].data(),
        t.envelope_step[envelope_selector(chip.envelope_counter + 1)].data(),
        t.envelope_step[envelope_selector(chip.envelope_counter + 2)].data()};
    // The tremolo moves every 64 samples (and may have been changed by a write).
    if (KEYS || chip.tremolo_counter % TREMOLO_STEP_SAMPLES == 0) {
        if (int tremolo = tremolo_attenuation(chip); tremolo != chip.tremolo) {
            chip.tremolo = tremolo;
            for (Opl2Operator& op : chip.ops)
                if (op.tremolo) refresh_attenuation(op, tremolo);
        }
    }
    const int tremolo = chip.tremolo;

    // The modulators first, then the carriers: nine independent chains each, which the
    // processor can overlap.
    std::int32_t sum = 0;
    std::array<int, OPL2_CHANNEL_COUNT> mod_value;
#pragma GCC unroll 9
    for (int channel = 0; channel < OPL2_CHANNEL_COUNT; ++channel) {
        Opl2Operator& mod = chip.ops[2 * channel];
        const Opl2Channel& ch = chip.channels[channel];
        bool key = KEYS ? key_on(chip.views[2 * channel], channel) : mod.key;
        // The modulator's output of this sample is taken from its phase and envelope as they
        // stood after the previous sample, with its level registers as they stand now.
        int self = ch.feedback_shift != 0 ? (mod.out + mod.out_before) >> ch.feedback_shift : 0;
        int value = operator_output(t, mod, self);
        mod_value[channel] = ch.modulated ? value : 0;
        // Heard directly, as the connection stands when its output reaches the sum.
        if ((MODULATOR_HEARD_AT_ONCE >> channel) & 1) {
            sum += ch.additive ? heard<KEYS>(mod, value, key) : 0;
        } else {
            sum += ch.additive ? mod.pending : 0;
            mod.pending = static_cast<std::int16_t>(heard<KEYS>(mod, value, key));
        }
        mod.out_before = mod.out;
        mod.out = static_cast<std::int16_t>(value);
        clock_envelope<KEYS>(mod, steps[ENVELOPE_CLOCK_AHEAD[2 * channel]], key, tremolo);
        clock_phase(mod);
    }
#pragma GCC unroll 9
    for (int channel = 0; channel < OPL2_CHANNEL_COUNT; ++channel) {
        Opl2Operator& car = chip.ops[2 * channel + 1];
        bool key = KEYS ? key_on(chip.views[2 * channel + 1], channel) : car.key;
        sum += heard<KEYS>(car, car.out, key);
        clock_envelope<KEYS>(car, steps[ENVELOPE_CLOCK_AHEAD[2 * channel + 1]], key, tremolo);
        clock_phase(car);
        // A dead carrier is not heard until a key-on, which can only come after the last sample
        // of a call: only then is its output needed.
        if (LAST || !car.dead)
            car.out = static_cast<std::int16_t>(operator_output(t, car, mod_value[channel]));
    }

    ++chip.now;

    if (chip.deferred_steps != 0) {
        for (int slot = 0; slot < OPERATOR_COUNT; ++slot)
            if (chip.deferred_steps & (1u << slot)) refresh_phase_step(chip, slot);
        chip.deferred_steps = 0;
    }
    ++chip.envelope_counter;
    if (++chip.tremolo_counter == TREMOLO_PERIOD) chip.tremolo_counter = 0;
    std::uint32_t vibrato_phase = chip.vibrato_counter >> 10;
    chip.vibrato_counter = (chip.vibrato_counter + 1) % VIBRATO_PERIOD;
    if ((chip.vibrato_counter >> 10) != vibrato_phase)
        for (int slot = 0; slot < OPERATOR_COUNT; ++slot)
            if (chip.ops[slot].phase_step != 0 || vibrato(chip.views[slot], slot))
                refresh_phase_step(chip, slot);
    return dac_quantise(sum);
}

} // namespace

// A run of samples with no write taken inside it.
static void generate_run(Opl2& chip, const Opl2Tables& t, std::int16_t* out, std::size_t count) {
    if (count == 1) {
        out[0] = generate_sample<true, true>(chip, t);
        return;
    }
    out[0] = generate_sample<true, false>(chip, t);
    for (std::size_t i = 1; i + 1 < count; ++i) out[i] = generate_sample<false, false>(chip, t);
    out[count - 1] = generate_sample<false, true>(chip, t);
}

void opl2_generate(Opl2& chip, std::int16_t* out, std::size_t count) {
    const Opl2Tables& t = opl2_tables();
    while (count > 0) {
        take_due_writes(chip);
        std::size_t run = count;
        if (chip.pending_count > 0)
            run = static_cast<std::size_t>(
                std::min<std::uint64_t>(run, chip.pending[0].sample - chip.now));
        generate_run(chip, t, out, run);
        out += run;
        count -= run;
    }
}

} // namespace md::chip
