/*
 * Formats a bound block's position and the elapsed time into a fixed buffer, which snprintf cuts
 * and terminates.
 */
#include "app/tune_status.h"

#include <cstdio>

namespace md::app {

void tune_status_text(char (&out)[120], const music::TuneBlock& block, double seconds) {
    const music::PlayerState& s = block.state;
    const int length = music::song_length(block.module);
    const int pattern = music::order_pattern(block.module, s.order_index);
    // Cut, not rounded: 41.37 s gives 413 tenths, shown as 0:41.3.
    const long tenths = static_cast<long>(seconds * 10);
    std::snprintf(out, sizeof out, "order %d/%d  pattern %d  row %2d  %ld:%02ld.%ld  speed %d",
                  s.order_index, length, pattern, s.row_index, tenths / 600, tenths / 10 % 60,
                  tenths % 10, s.speed);
}

} // namespace md::app
