// rate_pair_for and tempo_mark.
#include "lint_input.h"

#include "tempo_mark.h"

#include "platform/vga_port.h"

#include <algorithm>
#include <cmath>

namespace tunec {

// Turns a tempo into a pair of frame counts, and finds a tempo in a tune's cells by scanning
// patterns in stored order, not play order.
md::music::TickRatePair rate_pair_for(int ticks_per_second) {
    const int frames =
        std::clamp(static_cast<int>(std::lround(2.0 * md::platform::FRAMES_PER_SECOND /
                                                std::max(ticks_per_second, 1))),
                   2, 510);
    // An odd total gives the second count the extra frame: 47 ticks a second needs 3 frames, split
    // 1 and 2. The limits 2..510 keep both halves in 1..255.
    const int a = frames / 2;
    return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(frames - a)};
}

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

} // namespace tunec
