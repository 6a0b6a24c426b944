// The per-sample work of the emulated chip: envelope and phase generators, the two LFOs, the
// operators, the channel connections and the output stage. Allocation-free; no register decoding
// beyond the channel's connection byte.
#include "chip/opl2.h"

#include "chip/opl2_tables.h"

namespace md {
namespace {

// Tremolo attenuation in envelope steps at tremolo position 0..209: a triangle rising to 105
// and back, a quarter of it at the deep depth (4.875 dB) and a sixteenth otherwise (1.125 dB).
int tremolo_attenuation(std::uint32_t counter, bool deep) {
    int position = static_cast<int>(counter / TREMOLO_STEP_SAMPLES);
    int value = position < 105 ? position : 209 - position;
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
    if (level > ENVELOPE_MAX) level = ENVELOPE_MAX;
    if (level < 0) level = 0;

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

// Advances the phase (restarting it on key-on) and returns the operator's output for a phase
// modulation `modulation` (in 1/1024 of a cycle) and the attenuation `tremolo` on top.
inline int clock_operator(const Opl2Tables& t, Opl2Operator& op, bool restart, int modulation,
                          int tremolo) {
    op.phase = ((restart ? 0 : op.phase) + op.phase_step) & 0xFFFFF;
    int attenuation = op.level + op.level_offset + (op.tremolo ? tremolo : 0);
    if (attenuation > ENVELOPE_MAX) attenuation = ENVELOPE_MAX;
    if (op.stage == EnvelopeStage::release && op.level == ENVELOPE_MAX) return 0;
    int index = (static_cast<int>(op.phase >> 10) + modulation) & 1023;
    std::uint16_t wave = t.wave_log[op.wave][index];
    int value = exp_output(t, (wave & 0x1FFF) + (attenuation << ENVELOPE_SHIFT));
    return (wave & WAVE_NEGATIVE) ? ~value : value;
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
        for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
            Opl2Operator& mod = chip.ops[2 * channel];
            Opl2Operator& car = chip.ops[2 * channel + 1];
            bool key = key_on(r, channel);
            bool restart_mod = clock_envelope(mod, steps, key);
            bool restart_car = clock_envelope(car, steps, key);

            int fb = feedback(r, channel);
            int self = fb != 0 ? (mod.out + mod.out_before) >> (9 - fb) : 0;
            bool additive = connection(r, channel);
            int car_value = clock_operator(t, car, restart_car, additive ? 0 : mod.out, tremolo);
            int mod_value = clock_operator(t, mod, restart_mod, self, tremolo);
            sum += car_value + (additive ? mod.out : 0);
            mod.out_before = mod.out;
            mod.out = static_cast<std::int16_t>(mod_value);
            car.out = static_cast<std::int16_t>(car_value);
        }

        out[i] = chip.pipeline[chip.pipeline_head];
        chip.pipeline[chip.pipeline_head] = dac_quantise(sum);
        chip.pipeline_head = static_cast<std::uint8_t>((chip.pipeline_head + 1) % OUTPUT_LATENCY);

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
