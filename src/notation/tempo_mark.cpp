// Tempo marks: the check against the tune table, the first mark, and its tick rate pair.
#include "notation/tempo_mark.h"

#include "notation/notation_parse.h"

#include "platform/vga_port.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace md::notation {
namespace {

// A speed effect as the notation writes it: 7 and a three-digit parameter, "7035".
std::string effect_text(int parameter) {
    // The parameter is zero-padded to three digits, so 35 becomes "7035".
    char text[8];
    std::snprintf(text, sizeof text, "7%03d", parameter);
    return text;
}

} // namespace

std::optional<int> parse_tick_rate(std::string_view text) {
    // Anything longer than three characters is refused before it is parsed, which also keeps the
    // number small; "0035" therefore gives nullopt.
    const std::optional<int> value = text.size() <= 3 ? parse_decimal(text) : std::nullopt;
    if (!value || *value < TEMPO_THRESHOLD || *value > MAX_PARAMETER) return std::nullopt;
    return value;
}

// Collects every mismatch instead of stopping at the first. Within a pattern the errors come
// channel by channel, not in row order.
Diagnostics check_tempo_marks(const Tune& tune, int expected, const std::string& file_name) {
    Diagnostics errors;
    int found = 0;
    for (const Pattern& p : tune.patterns) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            for (int row = 0; row < ROWS_PER_PATTERN; ++row) {
                const Cell& c = p.channels[ch][row];
                // Effect 7 with a parameter below 32 is not a tempo mark and is neither counted
                // nor compared.
                if (c.empty || c.effect != SPEED_EFFECT || c.parameter < TEMPO_THRESHOLD) continue;
                ++found;
                if (c.parameter != expected) {
                    errors.push_back({file_name, p.row_lines[row],
                                      "channel " + std::to_string(ch) + ": tempo mark " +
                                          effect_text(c.parameter) + ", but this tune plays at " +
                                          std::to_string(expected) + " ticks a second"});
                }
            }
        }
    }
    if (found == 0) {
        errors.push_back({file_name, 0,
                          "no tempo mark: put effect 7 with " + std::to_string(expected) + " (" +
                              effect_text(expected) + ") on a row of the first pattern"});
    }
    return errors;
}

// Rows are the outer loop here, unlike in check_tempo_marks: a mark on row 0 of channel 5 comes
// before one on row 4 of channel 0.
std::optional<int> tempo_mark(const Tune& tune) {
    for (const Pattern& p : tune.patterns)
        for (int row = 0; row < ROWS_PER_PATTERN; ++row)
            for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
                const Cell& c = p.channels[ch][row];
                if (!c.empty && c.effect == SPEED_EFFECT && c.parameter >= TEMPO_THRESHOLD)
                    return c.parameter;
            }
    return std::nullopt;
}

md::music::TickRatePair rate_pair_for(int ticks_per_second) {
    // At 47 ticks a second, 140 / 47 = 2.98 rounds to 3 frames. The inner max keeps a zero or
    // negative rate out of the division; the clamp keeps both halves between 1 and 255, so each
    // fits its byte.
    const int frames =
        std::clamp(static_cast<int>(std::lround(2.0 * md::platform::FRAMES_PER_SECOND /
                                                std::max(ticks_per_second, 1))),
                   2, 510);
    const int a = frames / 2;
    // An odd count puts the extra frame in the second half: 3 becomes {1, 2}.
    return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(frames - a)};
}

} // namespace md::notation
