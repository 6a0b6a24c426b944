// heard_frequency, linear_pitch_frequency, cents_off_scale and note_name.
#include "lint/scale.h"

#include "chip/chip_clock.h"

#include "music/voice_driver.h"
#include "platform/audio_sink.h"

#include <cmath>

namespace md::lint {
namespace {

// Carrier multiple by register field: 0 is a half; 11, 13 and 15 repeat their neighbours.
constexpr double MULTIPLES[16] = {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15};
// F-number of linear pitch 0 within its block.
constexpr int FNUMBER_BASE = 342;
constexpr int A4_NOTE_INDEX = 9;
constexpr int A4_BLOCK = 4;
// Four octaves of 12 semitones plus index 9: 4 * 12 + 9 = 57.
constexpr int A4_SEMITONES = 57; // semitones from C-0 to A-4

double scale_a4() {
    return heard_frequency(music::FNUMBER_TABLE[A4_NOTE_INDEX], A4_BLOCK, 1);
}

} // namespace

double heard_frequency(int fnumber, int block, int character) {
    // Each block doubles the frequency. In block 4 the factor is 2^-16, so F-number 577 at
    // multiple 1 gives 577 * rate / 65536, the table's A-4.
    return fnumber * chip::CHIP_SAMPLE_RATE * std::ldexp(1.0, block - 20) *
           MULTIPLES[character & 15];
}

double linear_pitch_frequency(int pitch, int character) {
    // The quotient is the block and the remainder the step within it: pitch 700 is block 2, step
    // 12, F-number 354.
    return heard_frequency(pitch % music::PITCH_STEPS_PER_OCTAVE + FNUMBER_BASE,
                           pitch / music::PITCH_STEPS_PER_OCTAVE, character);
}

double cents_off_scale(double hz) {
    const double cents = 1200 * std::log2(hz / scale_a4());
    // 130 cents above A-4 gives 30 and 170 gives -30, measured from the next note up. The
    // frequency must be above 0, or the logarithm has no finite value.
    return cents - 100 * std::round(cents / 100);
}

int scale_note(double hz) {
    return static_cast<int>(std::lround(12 * std::log2(hz / scale_a4()))) + A4_SEMITONES;
}

std::string note_name(double hz) {
    static const char* const NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                          "F#", "G-", "G#", "A-", "A#", "B-"};
    if (hz <= 0) return "---";
    const int semitones = scale_note(hz);
    // Rounds down below C-0, where plain division would round toward zero: semitone -1 gives
    // octave -1 and name index 11, not octave 0 and index -1.
    const int octave = semitones >= 0 ? semitones / 12 : (semitones - 11) / 12;
    return std::string(NAMES[semitones - 12 * octave]) + std::to_string(octave);
}

} // namespace md::lint
