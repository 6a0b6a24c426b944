// Packing of operator fields into register images and back.
#include "notation/operator_fields.h"

namespace md::notation {

void encode_operator(const OperatorFields& op, Registers& r, int first) {
    // Each flag moves to its own bit and mult is masked to four, so an oversized multiplier cannot
    // spill into ksr: tremolo, hold and mult 1 give 0x80 | 0x20 | 0x01 = 0xA1.
    r[first + 0] = static_cast<std::uint8_t>((op.tremolo << 7) | (op.vibrato << 6) |
                                             (op.hold << 5) | (op.ksr << 4) | (op.mult & 0x0F));
    r[first + 1] = static_cast<std::uint8_t>(((op.ksl & 3) << 6) | (op.level & 0x3F));
    r[first + 2] = static_cast<std::uint8_t>(((op.attack & 0x0F) << 4) | (op.decay & 0x0F));
    r[first + 3] = static_cast<std::uint8_t>(((op.sustain & 0x0F) << 4) | (op.release & 0x0F));
    r[first + 4] = static_cast<std::uint8_t>(op.wave & 3);
}

OperatorFields decode_operator(const Registers& r, int first) {
    OperatorFields op;
    op.tremolo = (r[first] & 0x80) != 0;
    op.vibrato = (r[first] & 0x40) != 0;
    op.hold = (r[first] & 0x20) != 0;
    op.ksr = (r[first] & 0x10) != 0;
    op.mult = r[first] & 0x0F;
    // The byte is unsigned, so the shift alone leaves 0..3 and needs no mask.
    op.ksl = r[first + 1] >> 6;
    op.level = r[first + 1] & 0x3F;
    op.attack = r[first + 2] >> 4;
    op.decay = r[first + 2] & 0x0F;
    op.sustain = r[first + 3] >> 4;
    op.release = r[first + 3] & 0x0F;
    op.wave = r[first + 4] & 3;
    return op;
}

// Looks only at the three bytes with bits that the fields cannot carry. The other eight split
// completely into fields, so decoding and encoding them again gives the same byte.
bool registers_fit_fields(const Registers& r) {
    return r[MODULATOR_FIRST + 4] <= 3 && r[CARRIER_FIRST + 4] <= 3 &&
           r[FEEDBACK_CONNECTION] <= 0x0F;
}

} // namespace md::notation
