// When a register write reaches each operator: the chip works through its 18 operator slots one
// after another inside every sample, and each slot takes a write at its own turn. This file holds
// the slot order and, per kind of register, how many samples after its arrival a write reaches
// each slot. It does not apply writes; opl2.cpp does.
#pragma once

#include "chip/chip_clock.h"
#include "chip/opl2_registers.h"

#include <array>
#include <cstdint>

namespace md::chip {

// The kinds of register that reach the slots at different points of the slot sequence.
enum class WriteKind : std::uint8_t {
    channel_pitch, // 0xA0..0xA8, 0xB0..0xB8: F-number, block, key-on
    feedback,      // 0xC0..0xC8: feedback and connection
    operator_reg,  // 0x20..0x95, 0xE0..0xF5: an operator's own registers
    chip_wide,     // 0x01, 0x08: every slot at once
    depth,         // 0xBD: the vibrato depth, every slot (the tremolo depth, see below)
    none,          // nothing the slots read (timers, unused addresses)
};

// The parts of an operator that read the registers at their own point of the slot's turn, each
// with its own copy of the registers (Opl2::views, rate_views, level_views): the phase, waveform
// and levels; the envelope rates; and the F-number and block as the key scale level reads them.
enum class WritePart : std::uint8_t { view, rates, level_pitch };
inline constexpr int WRITE_PART_COUNT = 3;

WriteKind write_kind(std::uint8_t reg);

// The slots (2 * channel + carrier) a write to `reg` concerns, as a mask of 1 << slot.
std::uint32_t write_slots(std::uint8_t reg);

// Samples after the sample a write arrives in at which `slot` takes it, for a write arriving at
// master clock `arrival` (0..71) of that sample's period.
int take_delay(WriteKind kind, int slot, int arrival);
// The same for each part of the operator (by WritePart): a carrier's envelope rates take its
// operator registers a sample after the rest of the operator does, and a carrier's key scale
// level takes the F-number and block a sample before its phase does.
std::array<int, WRITE_PART_COUNT> take_delays(WriteKind kind, int slot, int arrival);

// The tremolo depth (0xBD bit 7) is not taken by the slots: it changes the tremolo value all
// slots read, in the sample after the write arrives, or in the sample it arrives in when that
// sample is one in which the tremolo steps (tune_excerpt_7: a depth write in a step sample is
// heard a sample sooner than in all_registers_walk, where none is).
constexpr int tremolo_depth_delay(bool tremolo_steps_now) {
    return tremolo_steps_now ? 0 : 1;
}

// Slots that see the tremolo value a sample after the others: the carriers of channels 6-8, the
// last of the sequence (tune_excerpt_3: the steps of a shallow tremolo on channel 8's carrier
// land a sample later than on the others; tune_excerpt_1, 4, 5 and 9 keep every other slot on
// time).
inline constexpr std::uint32_t TREMOLO_LATE_SLOTS = (1u << 13) | (1u << 15) | (1u << 17);

// Where in the sample period the writes of the reference recordings, and of a plain opl2_write,
// arrive.
inline constexpr int DEFAULT_ARRIVAL = 24;

// Where each slot stands against the chip's free-running envelope and vibrato counters, by slot
// (2 * channel + carrier): 0, 1 or 2 samples further on than the counter as Opl2 counts it. A
// modulator is worked out a sample ahead of the carrier of its channel, and the operators of
// channels 6-8, the last six slots of the sequence, a sample behind the rest. (The chan_*_fm_fast
// and chan_*_additive recordings: the attack and release steps of every slot land on the recorded
// sample only like this; all_registers_walk: so do the vibrato steps. The tremolo is the same for
// every slot.)
inline constexpr std::array<std::uint8_t, OPERATOR_COUNT> SLOT_CLOCK_AHEAD = {
    2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 0, 1, 0, 1, 0};

// The most samples any slot takes to take a write: the depth of the chip's write queue.
inline constexpr int MAX_TAKE_DELAY = 4;

} // namespace md::chip
