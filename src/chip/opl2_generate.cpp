// The per-sample work of the emulated chip: envelope and phase generators, the two LFOs, the
// operators, the channel connections and the output stage. Allocation-free; no register decoding
// beyond the channel's connection byte.
#include "chip/opl2.h"

#include "chip/opl2_tables.h"

#include <algorithm>
#include <bit>

namespace md::chip {
namespace {

// Channels whose modulator, heard directly (connection 1), reaches the sum in the sample it is
// made: the modulators of channels 6-8 come late enough in the slot sequence to make it, the
// others reach the next sample's sum.
constexpr std::uint32_t MODULATOR_HEARD_AT_ONCE = 0b111000000;

// The key edge an operator samples: key-on restarts the attack (at once to full level at rates
// 60 and up), key-off starts the release.
inline void take_key(Opl2Operator& op, bool key, int& level, EnvelopeStage& stage) {
    if (key) {
        stage = EnvelopeStage::attack;
        op.phase = 0;
        if (op.rate[0] >= 60) level = 0;
    } else {
        stage = EnvelopeStage::release;
    }
    op.key = key;
}

// One envelope clock for one operator: the stage's step, then the key edge sampled this sample
// (only possible when KEYS: in the first sample after register writes). A key-on takes the place
// of the step (tune_excerpt_3 and _9: a retriggered note's release step in the key-on's sample
// is not taken).
template <bool KEYS>
inline void clock_envelope(Opl2Operator& op, const std::uint8_t* steps, bool key, int tremolo) {
    // A stage without steps (a sustained envelope holding, an attack at rates 60 and up) does
    // not need the step table.
    if (!KEYS && op.stage_rate == 0) return;
    int n = KEYS && key && !op.key ? 0 : steps[op.stage_rate];
    if (!KEYS || key == op.key) {
        if (n == 0) [[likely]]
            return;
        if (op.dead) return; // a died-away envelope stays where it is until a key edge
    }
    int level = op.level;
    EnvelopeStage stage = op.stage;
    if (n != 0) {
        if (stage == EnvelopeStage::attack && level == 0) {
            // The attack is over: this clock moves the envelope on to the decay, without a step.
            stage = EnvelopeStage::decay;
        } else if (stage == EnvelopeStage::attack) {
            // Exponential: a step closes n/8 of the distance to full level. (Rates 60 and up
            // jump to full level at the key-on and take no steps after it, see settle_stage: an
            // attack rate raised to 15 during an attack leaves the level where it is.)
            level += (~level * n) >> 3;
        } else {
            level += n;
            if (level >= 0x1F8) level = ENVELOPE_MAX; // the last steps drop straight to the end
        }
    }
    if (KEYS && key != op.key) take_key(op, key, level, stage);
    refresh_attenuation(op, level, tremolo);
    settle_stage(op, level, stage);
}

// Advances the phase by one sample.
inline void clock_phase(Opl2Operator& op) {
    op.phase += op.phase_step;
}

// The operator's output at its current phase and envelope, for a phase modulation `modulation`
// (in 1/1024 of a cycle).
// Unsigned throughout, so that the indices need no sign extension.
inline int operator_output(const Opl2Tables& t, const Opl2Operator& op, int modulation) {
    const std::uint32_t index = ((op.phase >> 22) + static_cast<std::uint32_t>(modulation)) & 1023u;
    const std::uint32_t log = t.wave_log[std::uint32_t{op.wave_base} + index];
    return t.signed_exp[log + std::uint32_t{op.attenuation}];
}

// What an operator's output adds to the channel sum: nothing once its envelope has died away
// (at full attenuation outside the attack), unless the key-on that restarts it has just come.
template <bool KEYS> inline int heard(const Opl2Operator& op, int value, bool key) {
    return (op.dead && !(KEYS && key && !op.key)) ? 0 : value;
}

// The envelope steps of one sample for each of the three positions against the envelope clock
// (SLOT_CLOCK_AHEAD), rolled on by one counter value a sample.
struct EnvelopeSteps {
    std::array<const std::uint8_t*, 3> at;
};

inline EnvelopeSteps envelope_steps(const Opl2Tables& t, std::uint32_t counter) {
    return {{t.envelope_step[envelope_selector(counter)].data(),
             t.envelope_step[envelope_selector(envelope_clock_after(counter, 1))].data(),
             t.envelope_step[envelope_selector(envelope_clock_after(counter, 2))].data()}};
}

// Brings the phases of the sleeping channels (see generate_run) up to the present.
inline void wake_phases(Opl2& chip) {
    auto samples = static_cast<std::uint32_t>(chip.now - chip.slept_since);
    for (std::uint32_t rest = chip.sleeping; rest != 0; rest &= rest - 1) {
        int channel = std::countr_zero(rest);
        for (Opl2Operator* op : {&chip.ops[2 * channel], &chip.ops[2 * channel + 1]})
            op->phase += op->phase_step * samples;
    }
    chip.slept_since = chip.now;
}

// The tremolo value moves every 64 samples, or when a write changes the depth (which only the
// first sample of a run, KEYS, can see); the late slots follow it a sample behind.
template <bool KEYS> inline void follow_tremolo(Opl2& chip) {
    if (!KEYS && chip.tremolo_counter % TREMOLO_STEP_SAMPLES != 0 &&
        chip.tremolo == chip.tremolo_late) [[likely]]
        return;
    const int tremolo = tremolo_attenuation(chip);
    const int late = chip.tremolo;
    if (tremolo != chip.tremolo || late != chip.tremolo_late) {
        chip.tremolo = tremolo;
        chip.tremolo_late = late;
        for (int slot = 0; slot < OPERATOR_COUNT; ++slot)
            if (chip.ops[slot].tremolo)
                refresh_attenuation(chip.ops[slot],
                                    (TREMOLO_LATE_SLOTS >> slot) & 1 ? late : tremolo);
    }
}

// The end of every sample: deferred phase steps, the free-running counters, and the phase steps
// whenever the vibrato phase moves. With SKIP, the sleeping channels' phases are brought up to
// date first.
template <bool SKIP> inline void end_sample(Opl2& chip) {
    ++chip.now;

    if (chip.deferred_steps != 0) {
        for (int slot = 0; slot < OPERATOR_COUNT; ++slot)
            if (chip.deferred_steps & (1u << slot)) refresh_phase_step(chip, slot);
        chip.deferred_steps = 0;
    }
    chip.envelope_counter = envelope_clock_after(chip.envelope_counter, 1);
    if (++chip.tremolo_counter == TREMOLO_PERIOD) chip.tremolo_counter = 0;
    chip.vibrato_counter = (chip.vibrato_counter + 1) % VIBRATO_PERIOD;
    // The vibrato phase moves on for some slot (at its own clock position) in these samples.
    if (((chip.vibrato_counter + 1) & 1023) <= 2) {
        if (SKIP) wake_phases(chip);
        for (int slot = 0; slot < OPERATOR_COUNT; ++slot)
            if (chip.ops[slot].phase_step != 0 || vibrato(chip.views[slot], slot))
                refresh_phase_step(chip, slot);
    }
}

// One sample. The key bits can change only through register writes, between runs, so only the
// first sample of a run (KEYS) has key edges to look for, and only the last (LAST) leaves
// outputs that a key edge may need. With SKIP, the channels in chip.sleeping are left alone.
template <bool KEYS, bool LAST, bool SKIP, bool MASK>
inline std::int16_t generate_sample(Opl2& chip, const Opl2Tables& t, EnvelopeSteps& env) {
    const EnvelopeSteps steps = env;
    env.at = {
        env.at[1], env.at[2],
        t.envelope_step[envelope_selector(envelope_clock_after(chip.envelope_counter, 3))].data()};
    follow_tremolo<KEYS>(chip);
    // The tremolo values of this sample, on time and late (TREMOLO_LATE_SLOTS).
    const std::array<int, 2> tremolo = {chip.tremolo, chip.tremolo_late};

    const std::uint32_t sleeping = chip.sleeping;
    // Without MASK every channel is heard, and the tests below fold away.
    const std::uint32_t heard_mask = MASK ? chip.heard_channels : ALL_CHANNELS_HEARD;
    // The modulators first, then the carriers: nine independent chains each, which the
    // processor can overlap.
    std::int32_t sum = 0;
    std::array<int, OPL2_CHANNEL_COUNT> mod_value;
#pragma GCC unroll 9
    for (int channel = 0; channel < OPL2_CHANNEL_COUNT; ++channel) {
        if (SKIP && (sleeping >> channel) & 1) {
            mod_value[channel] = 0;
            continue;
        }
        Opl2Operator& mod = chip.ops[2 * channel];
        const Opl2Channel& ch = chip.channels[channel];
        bool mod_key = KEYS ? key_on(chip.views[2 * channel], channel) : mod.key;
        // The modulator's output of this sample is taken from its phase and envelope as they
        // stood after the previous sample, with its level registers as they stand now.
        int self = ch.feedback_shift != 0 ? (mod.out + mod.out_before) >> ch.feedback_shift : 0;
        int value = operator_output(t, mod, self);
        mod_value[channel] = ch.modulated ? value : 0;
        // Heard directly when the carrier, at the sample the output is made, stands in
        // connection 1: the carrier's turn decides both whether it takes the modulator's output
        // and whether that output goes to the sum (a write to the connection reaches the
        // carriers of channels 3-8 a sample before their modulators, see the slot timing).
        const int direct = ch.modulated ? 0 : heard<KEYS>(mod, value, mod_key);
        const bool channel_heard = (heard_mask >> channel) & 1;
        if ((MODULATOR_HEARD_AT_ONCE >> channel) & 1) {
            sum += channel_heard ? direct : 0;
        } else {
            sum += channel_heard ? mod.pending : 0;
            mod.pending = static_cast<std::int16_t>(direct);
        }
        mod.out_before = mod.out;
        mod.out = static_cast<std::int16_t>(value);
        clock_envelope<KEYS>(mod, steps.at[SLOT_CLOCK_AHEAD[2 * channel]], mod_key,
                             tremolo[(TREMOLO_LATE_SLOTS >> (2 * channel)) & 1]);
        clock_phase(mod);
    }
#pragma GCC unroll 9
    for (int channel = 0; channel < OPL2_CHANNEL_COUNT; ++channel) {
        if (SKIP && (sleeping >> channel) & 1) continue;
        Opl2Operator& car = chip.ops[2 * channel + 1];
        bool car_key = KEYS ? key_on(chip.views[2 * channel + 1], channel) : car.key;
        const int car_value = heard<KEYS>(car, car.out, car_key);
        sum += (heard_mask >> channel) & 1 ? car_value : 0;
        clock_envelope<KEYS>(car, steps.at[SLOT_CLOCK_AHEAD[2 * channel + 1]], car_key,
                             tremolo[(TREMOLO_LATE_SLOTS >> (2 * channel + 1)) & 1]);
        clock_phase(car);
        if (LAST || !car.dead)
            car.out = static_cast<std::int16_t>(operator_output(t, car, mod_value[channel]));
    }

    end_sample<SKIP>(chip);
    return dac_quantise(sum);
}

// A sample in which every channel sleeps (see generate_run): the sum is 0, and only the tremolo,
// the counters and the vibrato's phase steps move. The envelope steps are not rolled on: the run
// works them out afresh afterwards.
inline std::int16_t silent_sample(Opl2& chip) {
    follow_tremolo<false>(chip);
    end_sample<true>(chip);
    return dac_quantise(0);
}

} // namespace

// A run of samples with no write taken inside it. MASK: some channels are left out of the sum.
template <bool MASK>
static void generate_run(Opl2& chip, const Opl2Tables& t, std::int16_t* out, std::size_t count) {
    EnvelopeSteps env = envelope_steps(t, chip.envelope_counter);
    if (count == 1) {
        out[0] = generate_sample<true, true, false, MASK>(chip, t, env);
        return;
    }
    out[0] = generate_sample<true, false, false, MASK>(chip, t, env);
    std::size_t i = 1;
    if (count > 3) {
        // A channel whose operators have both died away, without feedback, sleeps through the
        // middle of the run: nothing of it is heard, and it cannot wake without a write. Only its
        // phases have to move on, which they do all at once. The last two samples of the run are
        // worked out in full, so that whatever the next run needs (outputs for feedback, for a
        // key-on) is as it would be.
        chip.sleeping = 0;
        for (int channel = 0; channel < OPL2_CHANNEL_COUNT; ++channel) {
            const Opl2Operator& mod = chip.ops[2 * channel];
            const Opl2Operator& car = chip.ops[2 * channel + 1];
            if (mod.dead && car.dead && chip.channels[channel].feedback_shift == 0)
                chip.sleeping |= 1u << channel;
        }
        chip.slept_since = chip.now;
        if (chip.sleeping == ALL_CHANNELS_HEARD) {
            for (; i + 2 < count; ++i) out[i] = silent_sample(chip);
            env = envelope_steps(t, chip.envelope_counter);
        } else if (chip.sleeping != 0) {
            for (; i + 2 < count; ++i)
                out[i] = generate_sample<false, false, true, MASK>(chip, t, env);
        }
        if (chip.sleeping != 0) {
            wake_phases(chip);
            chip.sleeping = 0;
        }
        for (; i + 2 < count; ++i)
            out[i] = generate_sample<false, false, false, MASK>(chip, t, env);
    }
    if (i + 1 < count) out[i++] = generate_sample<false, false, false, MASK>(chip, t, env);
    out[i] = generate_sample<false, true, false, MASK>(chip, t, env);
}

void opl2_generate(Opl2& chip, std::int16_t* out, std::size_t count) {
    const Opl2Tables& t = opl2_tables();
    while (count > 0) {
        take_due_writes(chip);
        std::size_t run = count;
        if (chip.pending_count > 0)
            run = static_cast<std::size_t>(
                std::min<std::uint64_t>(run, chip.pending[0].sample - chip.now));
        if (chip.heard_channels == ALL_CHANNELS_HEARD)
            generate_run<false>(chip, t, out, run);
        else
            generate_run<true>(chip, t, out, run);
        out += run;
        count -= run;
    }
}

} // namespace md::chip
