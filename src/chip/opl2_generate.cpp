// The per-sample work of the emulated chip: envelope and phase generators, the two LFOs, the
// operators, the channel connections and the output stage. Allocation-free; no register decoding
// beyond the channel's connection byte.
#include "chip/opl2.h"

#include "chip/opl2_tables.h"

namespace md {
namespace {

// Tremolo attenuation in envelope steps at tremolo position 0..209: a triangle 0, 1 .. 105 .. 1
// and back, a quarter of it at the deep depth (4.875 dB) and a sixteenth otherwise (1.125 dB).
int tremolo_attenuation(std::uint32_t counter, bool deep) {
    int position = static_cast<int>(counter / TREMOLO_STEP_SAMPLES);
    int value = position <= 105 ? position : 210 - position;
    return deep ? value >> 2 : value >> 4;
}

// One envelope clock for one operator: the stage's step, then the key edge sampled this sample.
// Returns true on a key-on edge (the phase restarts).
inline bool clock_envelope(Opl2Operator& op, const std::uint8_t* steps, bool key) {
    int level = op.level;
    if (op.stage == EnvelopeStage::attack && level == 0) op.stage = EnvelopeStage::decay;
    if (op.stage == EnvelopeStage::decay && level >= op.sustain_level)
        op.stage = EnvelopeStage::sustain;
    switch (op.stage) {
    case EnvelopeStage::attack:
        if (op.attack_rate >= 60)
            level = 0;
        else if (int n = steps[op.attack_rate]; n != 0)
            level += (~level * n) >> 3;
        break;
    case EnvelopeStage::decay:
        level += steps[op.decay_rate];
        break;
    case EnvelopeStage::sustain:
        level += steps[op.sustain_rate];
        break;
    case EnvelopeStage::release:
        level += steps[op.release_rate];
        break;
    }
    if (level < 0) level = 0;
    if (op.stage != EnvelopeStage::attack && level >= 0x1F8) level = ENVELOPE_MAX;

    bool key_on_edge = key && !op.key;
    if (key_on_edge) {
        op.stage = EnvelopeStage::attack;
        if (op.attack_rate >= 60) level = 0;
    } else if (!key && op.key) {
        op.stage = EnvelopeStage::release;
    }
    op.key = key;
    op.level = static_cast<std::uint16_t>(level);
    return key_on_edge;
}

// Advances the phase by one sample, restarting it on a key-on edge.
inline void clock_phase(Opl2Operator& op, bool restart) {
    op.phase = ((restart ? 0 : op.phase) + op.phase_step) & 0x7FFFF;
}

// The operator's output at its current phase and envelope, for a phase modulation `modulation`
// (in 1/1024 of a cycle) and the tremolo attenuation `tremolo` (applied if the operator has it).
inline int operator_output(const Opl2Tables& t, const Opl2Operator& op, int modulation,
                           int tremolo) {
    int attenuation = op.level + op.level_offset + (op.tremolo ? tremolo : 0);
    if (attenuation > ENVELOPE_MAX) attenuation = ENVELOPE_MAX;
    int index = (static_cast<int>(op.phase >> 9) + modulation) & 1023;
    std::uint16_t wave = t.wave_log[op.wave][index];
    int value = exp_output(t, (wave & 0x1FFF) + (attenuation << ENVELOPE_SHIFT));
    return (wave & WAVE_NEGATIVE) ? ~value : value;
}

// What an operator's output adds to the channel sum: nothing once its envelope has died away
// (at full attenuation outside the attack), unless the key-on that restarts it has just come.
inline int heard(const Opl2Operator& op, int value, bool key) {
    bool dead = op.stage != EnvelopeStage::attack && op.level == ENVELOPE_MAX;
    return (dead && !(key && !op.key)) ? 0 : value;
}

} // namespace

void opl2_generate(Opl2& chip, std::int16_t* out, std::size_t count) {
    const Opl2Tables& t = opl2_tables();
    const RegisterFile& r = chip.regs;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* steps =
            t.envelope_step[envelope_selector(chip.envelope_counter)].data();
        int tremolo = tremolo_attenuation(chip.tremolo_counter, tremolo_depth(r));

        std::int32_t sum = 0;
        for (int channel = 0; channel < OPL2_CHANNEL_COUNT; ++channel) {
            Opl2Operator& mod = chip.ops[2 * channel];
            Opl2Operator& car = chip.ops[2 * channel + 1];
            bool key = key_on(r, channel);

            // The modulator's output of this sample is taken from its phase and envelope as they
            // stood after the previous sample, with its level registers as they stand now.
            int fb = feedback(r, channel);
            int self = fb != 0 ? (mod.out + mod.out_before) >> (9 - fb) : 0;
            int mod_value = operator_output(t, mod, self, tremolo);
            bool additive = connection(r, channel);
            // Each operator's output reaches the sum one sample after it is made.
            sum += mod.pending;
            mod.pending = static_cast<std::int16_t>(additive ? heard(mod, mod_value, key) : 0);

            sum += heard(car, car.out, key);
            bool restart_car = clock_envelope(car, steps, key);
            clock_phase(car, restart_car);
            int car_value = operator_output(t, car, additive ? 0 : mod_value, tremolo);
            mod.out_before = mod.out;
            mod.out = static_cast<std::int16_t>(mod_value);
            car.out = static_cast<std::int16_t>(car_value);

            bool restart_mod = clock_envelope(mod, steps, key);
            clock_phase(mod, restart_mod);
        }

        out[i] = chip.pipeline[chip.pipeline_head];
        chip.pipeline[chip.pipeline_head] = dac_quantise(sum);
        chip.pipeline_head =
            static_cast<std::uint8_t>((chip.pipeline_head + 1) % chip.pipeline.size());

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
                if (chip.ops[slot].phase_step != 0 || vibrato(r, slot))
                    refresh_phase_step(chip, slot);
    }
}

} // namespace md
