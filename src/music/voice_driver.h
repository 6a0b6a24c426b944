// The OPL2 voice driver: the only code that knows chip registers. One register-write primitive
// with its settling reads, the presence probe and full reset, the instrument loader that keys a
// note on, the linear pitch scale and the volume law. No caching: every write reaches the port.
#pragma once

#include "chip/opl2_registers.h"
#include "music/player_state.h"

#include <array>
#include <cstdint>

namespace md::music {

inline constexpr int PITCH_MAX = 2713;
inline constexpr int PITCH_STEPS_PER_OCTAVE = 344;

// F-numbers of the notes C..B (notes 1..12) in every block; 10-bit unsigned.
inline constexpr std::array<std::uint16_t, NOTE_MAX> FNUMBER_TABLE = {343, 363, 385, 408, 432, 458,
                                                                      485, 514, 544, 577, 611, 647};

// Loudness 0..63 for each channel volume 0..63 (63 = loudest), the player's fixed loudness law.
inline constexpr std::array<std::uint8_t, 64> VOLUME_CURVE = {
    0,  3,  5,  8,  10, 13, 15, 17, 18, 20, 22, 23, 25, 26, 28, 29, 30, 32, 33, 34, 35, 36,
    37, 38, 39, 40, 41, 42, 43, 43, 44, 45, 46, 47, 47, 48, 49, 49, 50, 51, 51, 52, 53, 53,
    54, 54, 55, 56, 56, 57, 57, 58, 58, 59, 59, 60, 60, 61, 61, 62, 62, 63, 63, 63};

// Select, 6 status reads, data, 22 status reads.
void opl_write(platform::OplPort& port, std::uint8_t reg, std::uint8_t value);
// Presence probe; when the chip answers, player_enabled is set and every register 1..255 is set to
// its silent value, then register 1 to 0x20. With no chip nothing more is written.
void opl_reset(Player& player);

// Linear pitch of a note (1..12) in an octave (low 3 bits count): 344 steps an octave, 1..2713.
// A note outside 1..12 is taken as the nearest of C or B, so the table is never left.
std::uint16_t pitch_of(std::uint8_t note, std::uint8_t octave);
// Writes a pitch, clamped to 0..2713, to channel ch with the key-on bit set.
void set_pitch(Player& player, int ch, int pitch);

// Loads current_event's instrument into channel ch and restarts the note at current_event's note
// and octave (16 writes); does nothing when the event names no instrument or no note.
void note_on(Player& player, TuneBlock& block, int ch);
// Writes channel ch's two total levels from its volume, instrument and stored operator levels.
void update_volume(Player& player, TuneBlock& block, int ch);

} // namespace md::music
