// The slot order and per-slot write timing of the emulated chip.
#include "chip/opl2_slot_timing.h"

namespace md::chip {
namespace {

// The slots in the order the chip works through them inside a sample: the register offsets
// ascending (0x00..0x05, 0x08..0x0D, 0x10..0x15), so three modulators, their three carriers,
// and so on. SLOT_POSITION[slot] is the slot's place in that sequence, 0..17; each place lasts
// 4 master clocks.
constexpr std::array<std::uint8_t, OPERATOR_COUNT> SLOT_POSITION = [] {
    std::array<std::uint8_t, OPERATOR_COUNT> position{};
    for (int slot = 0; slot < OPERATOR_COUNT; ++slot) {
        int offset = slot_offset(slot);
        position[static_cast<std::size_t>(slot)] =
            static_cast<std::uint8_t>((offset >> 3) * 6 + (offset & 7));
    }
    return position;
}();
constexpr int CLOCKS_PER_SLOT = CLOCKS_PER_SAMPLE / OPERATOR_COUNT;

// Samples from arrival to take, by kind and slot (2 * channel + carrier), for a write arriving
// at DEFAULT_ARRIVAL, as the second set of recordings measures them (its table "When a write
// reaches an operator", every probe of both sets bit-exact with these):
// - channel registers: the carriers, and the modulators of channels 0-2, 2 samples; the
//   modulators of channels 3-8 one sample earlier;
// - feedback and connection: the modulator of channels 0-5 2 samples, of 6-8 one earlier; the
//   connection reaches the carriers of channels 3-8 one sample before those of channels 0-2;
// - operator registers: channels 0-2 and 6-8 2 samples, both operators of channels 3-5 one
//   sample earlier (the modulators of 6-8 are heard a sample sooner, see opl2_generate.cpp, which
//   is why the recordings show them early too);
// - chip-wide registers: every slot 2 samples;
// - the vibrato depth: the modulators 1 sample, the carriers 2 (all_registers_walk: the vibrato
//   steps of channel 0's modulator after a depth write at sample 9,238 land on the recorded
//   samples only like this).
constexpr std::array<std::array<std::uint8_t, OPERATOR_COUNT>, 5> DEFAULT_DELAYS = {{
    {2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, // channel_pitch
    {2, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1}, // feedback
    {2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, // operator_reg
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, // chip_wide
    {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, // depth
}};

// The F-number and block as the key scale level takes them: on every carrier a sample before its
// phase, on the modulators with it (all_registers_walk, where the key scale level of sounding
// notes changes with their pitch: its first differences at samples 9,945 and 88,786 go only so).
constexpr std::array<std::uint8_t, OPERATOR_COUNT> LEVEL_PITCH_DELAYS = {2, 1, 2, 1, 2, 1, 1, 1, 1,
                                                                         1, 1, 1, 1, 1, 1, 1, 1, 1};

// 1 when a write arriving at master clock `arrival` comes after the slot's turn in the period:
// the slot then takes it one sample later than a write arriving before its turn.
constexpr int after_turn(int slot, int arrival) {
    return arrival > SLOT_POSITION[static_cast<std::size_t>(slot)] * CLOCKS_PER_SLOT ? 1 : 0;
}

} // namespace

WriteKind write_kind(std::uint8_t reg) {
    if (reg == 0x01 || reg == 0x08) return WriteKind::chip_wide;
    if (reg == 0xBD) return WriteKind::depth;
    if ((reg >= 0xA0 && reg <= 0xA8) || (reg >= 0xB0 && reg <= 0xB8))
        return WriteKind::channel_pitch;
    if (reg >= 0xC0 && reg <= 0xC8) return WriteKind::feedback;
    bool operator_range = (reg >= 0x20 && reg < 0xA0) || reg >= 0xE0;
    return operator_range && offset_slot(reg & 0x1F) >= 0 ? WriteKind::operator_reg
                                                          : WriteKind::none;
}

std::uint32_t write_slots(std::uint8_t reg) {
    switch (write_kind(reg)) {
    case WriteKind::channel_pitch:
    case WriteKind::feedback:
        return 3u << (2 * (reg & 0x0F));
    case WriteKind::operator_reg:
        return 1u << offset_slot(reg & 0x1F);
    case WriteKind::chip_wide:
    case WriteKind::depth:
        return (1u << OPERATOR_COUNT) - 1;
    case WriteKind::none:
        break;
    }
    return 0;
}

int take_delay(WriteKind kind, int slot, int arrival) {
    if (kind == WriteKind::none) return 0;
    int delay = DEFAULT_DELAYS[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
    // A write arriving at another point of the period moves the boundary between the slots
    // that take it in this sample and those that take it in the next.
    return delay + after_turn(slot, arrival) - after_turn(slot, DEFAULT_ARRIVAL);
}

std::array<int, WRITE_PART_COUNT> take_delays(WriteKind kind, int slot, int arrival) {
    const int delay = take_delay(kind, slot, arrival);
    std::array<int, WRITE_PART_COUNT> delays = {delay, delay, delay};
    // A carrier's envelope rates take its operator registers a sample after the rest of it
    // (tune_excerpt_2 and _8: decay and release rate writes to sounding carriers of channels
    // 3-8 step on the recorded samples only like this; the multiplier does the same, see
    // opl2.cpp). The channel registers (the key code) reach the rates with the phase.
    if (kind == WriteKind::operator_reg && slot_is_carrier(slot))
        ++delays[static_cast<std::size_t>(WritePart::rates)];
    if (kind == WriteKind::channel_pitch)
        delays[static_cast<std::size_t>(WritePart::level_pitch)] +=
            LEVEL_PITCH_DELAYS[static_cast<std::size_t>(slot)] -
            DEFAULT_DELAYS[0][static_cast<std::size_t>(slot)];
    return delays;
}

} // namespace md::chip
