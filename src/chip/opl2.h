// The emulated FM chip (a YM3812 with its nine melodic two-operator channels): register writes in,
// samples at the chip's own rate (3,579,545 / 72 = 49,715.9 Hz) out. It knows no clock, file or
// device; the timed bus in chip_bus.h decides when writes arrive, and opl2_slot_timing.h when each
// operator slot takes them.
// Not emulated: rhythm mode (0xBD bits 0-5 are stored and have no effect), the two timers and
// their status bits (0x02..0x04; the status port always reads OPL2_STATUS_IDLE), CSM speech mode
// (0x08 bit 7) and the test register (0x01 bits other than 5).
#pragma once

#include "chip/opl2_registers.h"
#include "chip/opl2_slot_timing.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace md::chip {

inline constexpr int ENVELOPE_MAX = 511;                  // envelope steps of 0.1875 dB
inline constexpr int ENVELOPE_ATTENUATION_MAX = 511 << 3; // the same in 1/256 of a halving

enum class EnvelopeStage : std::uint8_t { attack, decay, sustain, release };

struct Opl2Operator {
    // Taken from the registers on every write that concerns them.
    std::uint32_t phase_step = 0;    // phase increment per sample (as phase), vibrato included
    std::uint16_t level_offset = 0;  // total level and key scale level, in envelope steps
    std::uint16_t sustain_level = 0; // envelope level at which the decay ends
    // Effective rate 0..63 (4 x field + key scale rate offset) of each stage, by EnvelopeStage;
    // the sustain stage's is the release rate for a percussive envelope, 0 for a sustained one.
    std::array<std::uint8_t, 4> rate{};
    std::uint16_t wave_base = 0; // waveform in use (0..3) times 1024
    bool tremolo = false;
    // What the operator's output is attenuated by now, in 1/256 of a halving: envelope level,
    // level offset and tremolo (if on), at most 511 envelope steps, times 8. Kept up to date by
    // refresh_attenuation whenever one of them changes.
    std::uint16_t attenuation = ENVELOPE_ATTENUATION_MAX;

    // Running state.
    // The chip's 19-bit phase, kept in the top 19 bits so that it wraps by itself; the top 10
    // bits index the waveform.
    std::uint32_t phase = 0;
    std::uint16_t level = 511; // envelope attenuation 0..511 in 0.1875 dB steps
    EnvelopeStage stage = EnvelopeStage::release;
    std::uint8_t stage_rate = 0; // rate[stage], 0 for an attack at rates 60 and up
    bool dead = true;            // at full attenuation outside the attack: not heard
    bool key = false;            // the channel's key bit as this operator last sampled it
    std::int16_t out = 0;        // output of the latest sample (13 bits and sign)
    std::int16_t out_before = 0; // output of the sample before (for feedback)
    std::int16_t pending = 0;    // a modulator's output on its way to the sum (connection 1)
};

// Samples between a register write and the first sample it can change.
inline constexpr int OUTPUT_LATENCY = 3;

// A register write on its way to the slots that have not taken it yet.
struct Opl2PendingWrite {
    std::uint64_t sample = 0; // taken before this sample is generated
    std::uint32_t slots = 0;  // by these slots (1 << slot)
    std::uint8_t reg = 0;
    std::uint8_t value = 0;
    std::uint8_t parts = 0; // the parts (1 << WritePart) that take it; 0: the tremolo depth
};
inline constexpr int PENDING_WRITES_MAX = 64;

// A channel's connection byte, decoded.
struct Opl2Channel {
    std::uint8_t feedback_shift = 0; // the modulator's feedback is its last two outputs >> this;
                                     // 0 for no feedback
    // Connection 0 as the carrier took the write: the carrier takes the modulator's output;
    // connection 1: the modulator's output is heard directly instead.
    bool modulated = true;
};

inline constexpr std::uint32_t ALL_CHANNELS_HEARD = (1u << OPL2_CHANNEL_COUNT) - 1;

struct Opl2 {
    RegisterFile regs{}; // every write as it arrived (what the bus has written)
    // Each operator's own view of the registers: the writes it has taken so far (its envelope
    // rates and its key scale level have views of their own, rate_views and level_views below).
    std::array<RegisterFile, OPERATOR_COUNT> views{};
    // Writes not yet taken by every slot, in the order they are due.
    std::array<Opl2PendingWrite, PENDING_WRITES_MAX> pending{};
    int pending_count = 0;
    std::uint64_t now = 0; // samples generated since reset
    std::array<Opl2Channel, OPL2_CHANNEL_COUNT> channels{};
    std::array<Opl2Operator, OPERATOR_COUNT> ops{};
    // Free-running counters, advanced once per sample and never cleared by a register write.
    std::uint32_t envelope_counter = 0;
    std::uint32_t tremolo_counter = 0; // 0 .. TREMOLO_PERIOD - 1
    std::uint32_t vibrato_counter = 0; // 0 .. 8191: eight phases of 1024 samples
    bool tremolo_deep = false;         // the tremolo depth (0xBD bit 7) as taken
    int tremolo = 0;                   // the tremolo attenuation the operators were given
    int tremolo_late = 0;              // the same for TREMOLO_LATE_SLOTS: the value a sample ago
    // Operators whose phase step is recomputed after the next sample (see opl2_write).
    std::uint32_t deferred_steps = 0;
    // Channels left alone in the middle of a run, and the sample since which their phases have
    // not moved (see opl2_generate.cpp).
    std::uint32_t sleeping = 0;
    std::uint64_t slept_since = 0;
    // Channels that reach the output sum (bit n: channel n). Everything else runs the same with a
    // channel left out: a listening aid, which a reset keeps.
    std::uint32_t heard_channels = ALL_CHANNELS_HEARD;
    // The registers as each operator's envelope rates and its key scale level have taken them
    // (WritePart): read only when a write is taken, so kept out of the way of the rest.
    std::array<RegisterFile, OPERATOR_COUNT> rate_views{};
    std::array<RegisterFile, OPERATOR_COUNT> level_views{};
};

// 210 tremolo steps of 64 samples each.
inline constexpr std::uint32_t TREMOLO_STEP_SAMPLES = 64;
inline constexpr std::uint32_t TREMOLO_STEPS = 210;
inline constexpr std::uint32_t TREMOLO_PERIOD = TREMOLO_STEPS * TREMOLO_STEP_SAMPLES;
inline constexpr std::uint32_t VIBRATO_PERIOD = 8 * 1024;

// The value the status port reads on a present chip with its timers stopped.
inline constexpr std::uint8_t OPL2_STATUS_IDLE = 0x06;

// Where the free-running counters stand at the first output sample after a reset. The chip is
// released from its hardware reset a few samples before it puts out its first sample, and the
// reset does not clear the vibrato counter, so they have run a little already. Measured on the
// reference recordings (every probe bit-exact with these values; one count either way and
// attack_ar08, decay_sl_steps, chan_3_fm_fast (envelope), trem_1db (tremolo), vib_7cent and
// vib_14cent (vibrato) lose hundreds to thousands of samples). The envelope clock is counted as
// the last slots see it (see ENVELOPE_CLOCK_AHEAD in opl2_generate.cpp).
inline constexpr std::uint32_t ENVELOPE_CLOCK_START = 9;
inline constexpr std::uint32_t TREMOLO_START = 45;

// The envelope clock as the slots read it: a parity bit and an 18-bit tick counter (the count
// halved) that never holds 0, so after its last value it goes on at 1 and the clock comes two
// samples further on every 2^19 samples. (Tune excerpts 2, 4, 5, 6 and 9: from sample 524,288 on,
// every envelope step at the slower rates lands two samples early against a plain count, and the
// skip brings each back onto the recorded sample.)
inline constexpr std::uint32_t ENVELOPE_CLOCK_WRAP = 1u << 19;
constexpr std::uint32_t envelope_clock_after(std::uint32_t counter, std::uint32_t samples) {
    counter += samples;
    return counter >= ENVELOPE_CLOCK_WRAP ? counter - ENVELOPE_CLOCK_WRAP + 2 : counter;
}
inline constexpr std::uint32_t VIBRATO_START = 109;

// Power-on state: every register 0, every envelope silent, the counters at their start (the heard
// channels are kept).
void opl2_reset(Opl2& chip);
// Writes one register, arriving at master clock `arrival` (0..71) of the period of the next sample
// to be generated. Each slot takes it at its own turn (opl2_slot_timing.h); on channel 0 it is
// first heard OUTPUT_LATENCY samples on.
void opl2_write(Opl2& chip, std::uint8_t reg, std::uint8_t value, int arrival = DEFAULT_ARRIVAL);
// Renders `count` samples at the chip's rate.
void opl2_generate(Opl2& chip, std::int16_t* out, std::size_t count);
// Recomputes one operator's phase step from its registers and the vibrato phase of the moment
// (called on writes and whenever the vibrato phase moves).
void refresh_phase_step(Opl2& chip, int slot);
// Lets every slot take the pending writes due by the next sample to be generated.
void take_due_writes(Opl2& chip);
// Stores an envelope's new level and stage, moving it on from a stage its level has finished
// (attack at 0, decay at the sustain level), and brings stage_rate and dead up to date; after
// every change of level, stage or rates. Works on the values passed in, not on what it stores.
inline void settle_stage(Opl2Operator& op, int level, EnvelopeStage stage) {
    if (stage == EnvelopeStage::decay && level >= op.sustain_level) stage = EnvelopeStage::sustain;
    op.level = static_cast<std::uint16_t>(level);
    op.stage = stage;
    if (stage == EnvelopeStage::attack) {
        // An attack at full level moves on to the decay at the next envelope clock (a rate with
        // a step in every sample brings it there). One at rates 60 and up reaches full level at
        // the key-on or never: it takes no steps.
        op.stage_rate = level == 0 ? 63 : op.rate[0] >= 60 ? 0 : op.rate[0];
    } else {
        op.stage_rate = op.rate[static_cast<int>(stage)];
    }
    op.dead = stage != EnvelopeStage::attack && level == ENVELOPE_MAX;
}
inline void settle_stage(Opl2Operator& op) {
    settle_stage(op, op.level, op.stage);
}

// The tremolo attenuation of the moment, in envelope steps.
int tremolo_attenuation(const Opl2& chip);

// Brings op.attenuation up to date with its level, level offset and the tremolo `tremolo`.
// `level` is the envelope level about to be stored.
inline void refresh_attenuation(Opl2Operator& op, int level, int tremolo) {
    int steps = level + op.level_offset + (op.tremolo ? tremolo : 0);
    op.attenuation = static_cast<std::uint16_t>((steps < ENVELOPE_MAX ? steps : ENVELOPE_MAX) << 3);
}
inline void refresh_attenuation(Opl2Operator& op, int tremolo) {
    refresh_attenuation(op, op.level, tremolo);
}
// The tremolo value the operator in `slot` is given now (a late one's is a sample old).
inline int slot_tremolo(const Opl2& chip, int slot) {
    return (TREMOLO_LATE_SLOTS >> slot) & 1 ? chip.tremolo_late : chip.tremolo;
}

// What a read of the status port gives.
std::uint8_t opl2_status(const Opl2& chip);

// The output stage: the channel sum clamped to 16 bits, then as the serial DAC takes it, a 10-bit
// mantissa with a 3-bit exponent, rounded toward minus infinity.
constexpr std::int16_t dac_quantise(std::int32_t sum) {
    if (sum > 32767) sum = 32767;
    if (sum < -32768) sum = -32768;
    auto magnitude = static_cast<std::uint32_t>(sum < 0 ? ~sum : sum);
    int exponent = static_cast<int>(std::bit_width(magnitude)) - 9; // 10-bit signed mantissa
    if (exponent < 0) exponent = 0;
    if (exponent > 6) exponent = 6;
    return static_cast<std::int16_t>((sum >> exponent) * (1 << exponent));
}

} // namespace md::chip
