// player_clock_frame and player_stop.
#include "music/player_clock.h"

#include "music/sequencer.h"
#include "music/voice_driver.h"

namespace md::music {

// Counts frames down to the next tick, then flips the toggle before choosing the next interval, so
// the two rate bytes alternate. Meters decay even when no tune is set.
void player_clock_frame(Player& player) {
    --player.tick_countdown;
    if (player.tick_countdown != 0) return;
    player.rate_toggle ^= 1;
    player.tick_countdown = rate_byte(player.active_rate_pair, player.rate_toggle);
    for (std::uint8_t& level : player.level_meters)
        if (level > 0) --level;
    if (player.current_tune) sequencer_tick(player, *player.current_tune);
}

void player_stop(Player& player) {
    opl_reset(player);
}

} // namespace md::music
