// Tempo mark check.
#include "tempo_mark.h"

namespace tunec {

// Walks the stored patterns rather than the order list, so a mark in a pattern the song never
// plays is still checked; an empty result means the tune passed.
Diagnostics check_tempo_marks(const Tune& tune, int expected, const std::string& file_name) {
    Diagnostics errors;
    int found = 0;
    for (const Pattern& p : tune.patterns) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            for (int row = 0; row < ROWS_PER_PATTERN; ++row) {
                const Cell& c = p.channels[ch][row];
                // Effect 7 also sets the speed: play_through takes 1 to 31 as ticks per row, so 31
                // is skipped here and 32 is the lowest mark.
                if (c.empty || c.effect != SPEED_EFFECT || c.parameter < TEMPO_THRESHOLD) continue;
                // Counted before the comparison, so a tune whose only mark is wrong gets the
                // mismatch error but not the missing-mark one as well.
                ++found;
                if (c.parameter != expected) {
                    // The effect digit is joined to the parameter, so a parameter of 40 reads as
                    // 740.
                    errors.push_back({file_name, p.row_lines[row],
                                      "channel " + std::to_string(ch) + ": tempo mark 7" +
                                          std::to_string(c.parameter) +
                                          ", but this tune plays at " + std::to_string(expected) +
                                          " ticks a second"});
                }
            }
        }
    }
    if (found == 0) {
        // No row is at fault here, so the line is given as 0.
        errors.push_back({file_name, 0,
                          "no tempo mark: put effect 7 with " + std::to_string(expected) + " (7" +
                              std::to_string(expected) + ") on a row of the first pattern"});
    }
    return errors;
}

} // namespace tunec
