// A piano-roll picture of a tune for reviewing an arrangement by eye: one lane per channel, time
// running left to right in ticks as the song plays (jumps, breaks and speeds followed), notes as
// bars held until the channel's next note or a volume of 0, brightness from the channel volume
// at the note's start (not its envelope), pattern starts as
// grey lines, the loop point as a green line, effects as coloured marks under the notes.
// Pixels only; the PNG file is written by png_write.h.
#pragma once

#include "notation/tune.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tunec {

// tunec's own parts work in the notation's terms (Tune, Cell, the format's sizes).
using namespace md::notation;

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // width x height x (red, green, blue), row-major
};

struct PianoRollLayout {
    int pixels_per_tick = 1;
    int pixels_per_semitone = 3;
    int ticks_per_second = 35; // for the second marks along the top
};

RgbImage render_piano_roll(const Tune& tune, const PianoRollLayout& layout = {});

// The colour of effect marks, by effect number 0..15 (documented in docs/notation.md).
std::array<std::uint8_t, 3> effect_colour(int effect);

} // namespace tunec
