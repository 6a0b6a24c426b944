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
    chip_wide,     // 0x01, 0x08, 0xBD: every slot at once
    none,          // nothing the slots read (timers, unused addresses)
};

WriteKind write_kind(std::uint8_t reg);

// The slots (2 * channel + carrier) a write to `reg` concerns, as a mask of 1 << slot.
std::uint32_t write_slots(std::uint8_t reg);

// Samples after the sample a write arrives in at which `slot` takes it, for a write arriving at
// master clock `arrival` (0..71) of that sample's period.
int take_delay(WriteKind kind, int slot, int arrival);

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
inline constexpr int MAX_TAKE_DELAY = 3;

} // namespace md::chip
