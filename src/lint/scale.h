// The player's pitch in Hz and its scale: what a channel's F-number, block and carrier multiple
// sound at, how far a frequency is from the nearest note of the player's note table, and the
// note's name. The tuning reference is the table's own A-4 (F-number 577 in block 4: 437.7 Hz).
#pragma once

#include <string>

namespace md::lint {

// The frequency of an F-number and block at the multiple of carrier register 0x20 `character`.
double heard_frequency(int fnumber, int block, int character);
// The same for one of the player's linear pitches (344 steps an octave).
double linear_pitch_frequency(int pitch, int character);
// Cents from `hz` to the nearest note of the scale, -50..50.
double cents_off_scale(double hz);
// The scale note nearest to `hz`, in semitones from C-0.
int scale_note(double hz);
// "A#4" for the scale note nearest to `hz`; "---" for 0.
std::string note_name(double hz);

} // namespace md::lint
