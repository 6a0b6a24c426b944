// The chip's register map and one named accessor per field, read from the raw register file.
// Only decoding lives here; what the fields do to the sound is in opl2.cpp and opl2_generate.cpp.
#pragma once

#include <array>
#include <cstdint>

namespace md::chip {

// Register map (bit 7 on the left). Operator registers hold one byte per operator at the
// operator's offset; channel registers one byte per channel 0..8.
//
//   0x01         | -  | -  |WSE | -  | -  | -  | -  | -  |  waveform select enable
//   0x02..0x04   timer counts and control (timers are not run)
//   0x08         |CSM |NTS | -  | -  | -  | -  | -  | -  |  note select (key scale rate key code)
//   0x20..0x35   | AM |VIB |EGT |KSR |   MULT            |  tremolo, vibrato, envelope type,
//                                                            key scale rate, frequency multiple
//   0x40..0x55   |   KSL   |  TL                         |  key scale level, total level
//   0x60..0x75   |   AR              |   DR              |  attack rate, decay rate
//   0x80..0x95   |   SL              |   RR              |  sustain level, release rate
//   0xA0..0xA8   |  F-number bits 7..0                   |
//   0xB0..0xB8   | -  | -  |KON |   BLOCK      | F 9..8  |  key on, block (octave), F-number
//   0xBD         |DAM |DVB |RHY |BD  |SD  |TOM |TC  |HH  |  tremolo depth, vibrato depth,
//                                                            rhythm bits (rhythm mode not emulated)
//   0xC0..0xC8   | -  | -  | -  | -  |   FB         |CON |  feedback, connection
//   0xE0..0xF5   | -  | -  | -  | -  | -  | -  |  WS     |  waveform select
//
// Operator offsets: 0x00..0x05, 0x08..0x0D, 0x10..0x15. Channel c has its modulator at
// OPERATOR_OFFSETS[c] and its carrier 3 further on.

inline constexpr int OPL2_CHANNEL_COUNT = 9;
inline constexpr int OPERATOR_COUNT = 18;

// Register offset of each channel's modulator; the carrier is at the offset plus 3.
inline constexpr std::array<std::uint8_t, OPL2_CHANNEL_COUNT> OPERATOR_OFFSETS = {
    0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

using RegisterFile = std::array<std::uint8_t, 256>;

// Operators are numbered slot = 2 * channel + (0 modulator, 1 carrier).
constexpr int slot_channel(int slot) {
    return slot >> 1;
}
constexpr bool slot_is_carrier(int slot) {
    return (slot & 1) != 0;
}
constexpr int slot_offset(int slot) {
    return OPERATOR_OFFSETS[slot >> 1] + 3 * (slot & 1);
}

// The slot an operator register offset (0x00..0x15, low byte of 0x20..0xF5) belongs to, or -1
// for the six offsets that address no operator (0x06, 0x07, 0x0E, 0x0F, and 0x16 on).
constexpr int offset_slot(int offset) {
    if (offset < 0 || offset >= 0x16 || (offset & 7) >= 6) return -1;
    int group = offset >> 3, in_group = offset & 7;
    int channel = group * 3 + in_group % 3;
    return channel * 2 + (in_group >= 3 ? 1 : 0);
}

// Chip-wide fields.
inline bool waveform_select_enable(const RegisterFile& r) {
    return (r[0x01] & 0x20) != 0;
}
inline bool note_select(const RegisterFile& r) {
    return (r[0x08] & 0x40) != 0;
}
inline bool tremolo_depth(const RegisterFile& r) {
    return (r[0xBD] & 0x80) != 0;
}
inline bool vibrato_depth(const RegisterFile& r) {
    return (r[0xBD] & 0x40) != 0;
}

// Operator fields, by slot.
inline bool tremolo(const RegisterFile& r, int slot) {
    return (r[0x20 + slot_offset(slot)] & 0x80) != 0;
}
inline bool vibrato(const RegisterFile& r, int slot) {
    return (r[0x20 + slot_offset(slot)] & 0x40) != 0;
}
inline bool envelope_type(const RegisterFile& r, int slot) { // 1 = sustained, 0 = percussive
    return (r[0x20 + slot_offset(slot)] & 0x20) != 0;
}
inline bool key_scale_rate(const RegisterFile& r, int slot) {
    return (r[0x20 + slot_offset(slot)] & 0x10) != 0;
}
inline int multiple(const RegisterFile& r, int slot) {
    return r[0x20 + slot_offset(slot)] & 0x0F;
}
inline int key_scale_level(const RegisterFile& r, int slot) {
    return r[0x40 + slot_offset(slot)] >> 6;
}
inline int total_level(const RegisterFile& r, int slot) {
    return r[0x40 + slot_offset(slot)] & 0x3F;
}
inline int attack_rate(const RegisterFile& r, int slot) {
    return r[0x60 + slot_offset(slot)] >> 4;
}
inline int decay_rate(const RegisterFile& r, int slot) {
    return r[0x60 + slot_offset(slot)] & 0x0F;
}
inline int sustain_level(const RegisterFile& r, int slot) {
    return r[0x80 + slot_offset(slot)] >> 4;
}
inline int release_rate(const RegisterFile& r, int slot) {
    return r[0x80 + slot_offset(slot)] & 0x0F;
}
inline int waveform(const RegisterFile& r, int slot) {
    return r[0xE0 + slot_offset(slot)] & 0x03;
}

// Channel fields, by channel 0..8.
inline int fnumber(const RegisterFile& r, int channel) {
    return r[0xA0 + channel] | ((r[0xB0 + channel] & 0x03) << 8);
}
inline int block(const RegisterFile& r, int channel) {
    return (r[0xB0 + channel] >> 2) & 0x07;
}
inline bool key_on(const RegisterFile& r, int channel) {
    return (r[0xB0 + channel] & 0x20) != 0;
}
inline int feedback(const RegisterFile& r, int channel) {
    return (r[0xC0 + channel] >> 1) & 0x07;
}
inline bool connection(const RegisterFile& r, int channel) { // 1 = additive, 0 = FM
    return (r[0xC0 + channel] & 0x01) != 0;
}

} // namespace md::chip
