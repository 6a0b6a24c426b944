// opl_write, opl_reset, pitch_of, set_pitch, note_on and update_volume.
#include "music/voice_driver.h"

#include "music/effects.h"

#include <algorithm>

namespace md::music {
namespace {

// Turns channel state into chip registers, with opl_write as the path for everything but the
// probe. opl_reset comes first, since it finds the chip and sets player_enabled. note_on stores
// the instrument's operator levels in the state, and update_volume later combines them with the
// channel volume, so a volume change needs no new note. pitch_of and set_pitch share one linear
// scale, on which slides can add and subtract.
constexpr int SELECT_DELAY_READS = 6;
constexpr int DATA_DELAY_READS = 22;
constexpr std::uint8_t KEY_ON = 0x20;
constexpr std::uint8_t PROBE_ABSENT_BIT = 0x40;

constexpr std::uint8_t reg(int base, int offset) {
    return static_cast<std::uint8_t>(base + offset);
}

} // namespace

void opl_write(platform::OplPort& port, std::uint8_t r, std::uint8_t value) {
    port.opl_select(r);
    // The values read are dropped; the reads only give the chip time to take the write.
    for (int i = 0; i < SELECT_DELAY_READS; ++i) port.opl_status();
    port.opl_data(value);
    for (int i = 0; i < DATA_DELAY_READS; ++i) port.opl_status();
}

void opl_reset(Player& player) {
    platform::OplPort& port = *player.opl;
    port.opl_select(2); // timer-1 count: the probe write, with no settling reads
    port.opl_data(1);
    // Returning here leaves player_enabled as it was; it is not cleared.
    if (port.opl_status() & PROBE_ABSENT_BIT) return;
    player.player_enabled = true;
    // 0x3F in the level registers is the greatest attenuation; 0 elsewhere also clears the key
    // bits. The counter is an int because an 8-bit one could never pass 255.
    for (int r = 1; r <= 255; ++r)
        opl_write(port, static_cast<std::uint8_t>(r), r >= 0x40 && r <= 0x5F ? 0x3F : 0);
    opl_write(port, 1, 0x20); // waveform-select enable
}

std::uint16_t pitch_of(std::uint8_t note, std::uint8_t octave) {
    const std::uint8_t n = std::clamp<std::uint8_t>(note, 1, NOTE_MAX);
    // Subtracting 342 puts the lowest C at 343 - 342 = 1; the highest B is 344 * 7 + 647 - 342 =
    // 2713, which is PITCH_MAX.
    return static_cast<std::uint16_t>(PITCH_STEPS_PER_OCTAVE * (octave % 8) + FNUMBER_TABLE[n - 1] -
                                      342);
}

void set_pitch(Player& player, int ch, int pitch) {
    const int p = std::clamp(pitch, 0, PITCH_MAX);
    const int block = p / PITCH_STEPS_PER_OCTAVE;
    // Pitch 345 gives block 1 and f = 343, a C: 0x57 goes to 0xA0 and 4 + 1 + 0x20 = 0x25 to 0xB0.
    // The key bit is not dropped first, so a sounding note bends without restarting.
    const int f = p % PITCH_STEPS_PER_OCTAVE + 342;
    opl_write(*player.opl, reg(0xA0, ch), static_cast<std::uint8_t>(f & 0xFF));
    opl_write(*player.opl, reg(0xB0, ch), static_cast<std::uint8_t>(block * 4 + (f >> 8) + KEY_ON));
}

void note_on(Player& player, TuneBlock& block, int ch) {
    PlayerState& s = block.state;
    const Event& e = s.current_event;
    // Instruments 27..31 and notes 13..15 address no record and no F-number: the sequencer clears
    // them on decoding, and note_on refuses them too rather than read beyond its tables.
    if (e.instrument == 0 || e.instrument > INSTRUMENT_SLOTS) return;
    if (e.note == 0 || e.note > NOTE_MAX) return;
    const InstrumentRegisters r = instrument_registers(block.module, e.instrument);
    const int m = chip::OPERATOR_OFFSETS[ch];
    // Keeps the six level bits; update_volume puts the top two back from the record.
    s.modulator_level[ch] = r.mod_level % 64;
    s.carrier_level[ch] = r.car_level % 64;
    // Must follow the two loads, which would overwrite its levels, and precede update_volume,
    // which reads them.
    if (e.effect == 3) apply_level_override(s, ch);

    platform::OplPort& port = *player.opl;
    opl_write(port, reg(0x20, m), r.mod_character);
    opl_write(port, reg(0x23, m), r.car_character);
    opl_write(port, reg(0x40, m), r.mod_level);
    opl_write(port, reg(0x43, m), r.car_level);
    opl_write(port, reg(0x60, m), r.mod_attack_decay);
    opl_write(port, reg(0x63, m), r.car_attack_decay);
    opl_write(port, reg(0x80, m), r.mod_sustain_release);
    opl_write(port, reg(0x83, m), r.car_sustain_release);
    opl_write(port, reg(0xE0, m), r.mod_waveform);
    opl_write(port, reg(0xE3, m), r.car_waveform);
    update_volume(player, block, ch);
    opl_write(port, reg(0xC0, ch), r.feedback_connection);

    const std::uint16_t f = FNUMBER_TABLE[e.note - 1];
    const std::uint8_t f_high = static_cast<std::uint8_t>(f >> 8);
    opl_write(port, reg(0xA0, ch), static_cast<std::uint8_t>(f & 0xFF));
    opl_write(port, reg(0xB0, ch), f_high); // block 0, key off: releases the old note
    // The rise of the key bit starts the envelope. Note 10 in octave 4 has F-number 577, so 0xA0
    // gets 0x41 and 0xB0 gets 2 + 16 + 0x20 = 0x32.
    opl_write(port, reg(0xB0, ch), static_cast<std::uint8_t>(f_high + (e.octave & 7) * 4 + KEY_ON));
}

void update_volume(Player& player, TuneBlock& block, int ch) {
    const PlayerState& s = block.state;
    const ChannelState& c = s.channels[ch];
    if (c.instrument == 0 || c.instrument > INSTRUMENT_SLOTS) return;
    const InstrumentRegisters r = instrument_registers(block.module, c.instrument);
    const int m = chip::OPERATOR_OFFSETS[ch];
    // Volumes above 63 only come from a set-volume parameter of 64..127, which set_volume caps;
    // the cap here keeps the curve in bounds for any state.
    const int attenuation = 63 - VOLUME_CURVE[std::min<std::uint8_t>(c.volume, FULL_VOLUME)];
    // Volume 32 has loudness 46, so attenuation is 17 and a stored level of 10 becomes 27. A level
    // of 50 would give 67, which without the cap would spill into the key-scaling bits.
    const int carrier = std::min(attenuation + s.carrier_level[ch], 63);
    opl_write(*player.opl, reg(0x43, m), static_cast<std::uint8_t>(carrier + (r.car_level & 0xC0)));
    // With bit 0 set both operators are heard, so both follow the volume. Otherwise the modulator
    // shapes the timbre, and scaling it would change the sound.
    const int modulator = (r.feedback_connection & 1)
                              ? std::min(attenuation + s.modulator_level[ch], 63)
                              : s.modulator_level[ch];
    opl_write(*player.opl, reg(0x40, m),
              static_cast<std::uint8_t>(modulator + (r.mod_level & 0xC0)));
}

} // namespace md::music
