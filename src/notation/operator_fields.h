// The readable fields of an FM operator and of a channel's feedback/connection byte, and their
// packing into the chip's register images. Register meanings only; no text handling here.
#pragma once

#include "notation/tune.h"

#include <cstdint>

namespace md::notation {

struct OperatorFields {
    int mult = 0;         // 0x20 bits 0-3: frequency multiplier (0 = one half)
    bool ksr = false;     // 0x20 bit 4: key scale rate
    bool hold = false;    // 0x20 bit 5: envelope type; set = hold at sustain level while keyed
    bool vibrato = false; // 0x20 bit 6
    bool tremolo = false; // 0x20 bit 7
    int level = 0;        // 0x40 bits 0-5: total level, 0 = loudest, 63 = softest
    int ksl = 0;     // 0x40 bits 6-7: key scale level field (0 off, 1 = 3, 2 = 1.5, 3 = 6 dB/oct)
    int attack = 0;  // 0x60 bits 4-7
    int decay = 0;   // 0x60 bits 0-3
    int sustain = 0; // 0x80 bits 4-7: sustain level, 0 = loudest, steps of 3 dB
    int release = 0; // 0x80 bits 0-3
    int wave = 0;    // 0xE0 bits 0-1
    bool operator==(const OperatorFields&) const = default;
};

// Register record positions of the modulator and the carrier (see Registers in tune.h).
inline constexpr int MODULATOR_FIRST = 0;
inline constexpr int CARRIER_FIRST = 5;
inline constexpr int FEEDBACK_CONNECTION = 10;

// Writes the operator's five register images at registers[first .. first + 4].
void encode_operator(const OperatorFields& op, Registers& registers, int first);
OperatorFields decode_operator(const Registers& registers, int first);

// True when every bit of the record is expressible as fields (waveform bytes 0..3 and a
// feedback/connection byte of at most 0x0F); otherwise only the raw register form can hold it.
bool registers_fit_fields(const Registers& registers);

} // namespace md::notation
