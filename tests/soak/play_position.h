// Checks of a playing tune's position against its module: every channel's read position inside
// the track its current pattern names (or, right after a row 63 or a jump, inside some track),
// the song position and speed in range, the channel values in range. The track bounds are found
// by walking the module's bytes here, not taken from the player's own track table.
#pragma once

#include "music/player_state.h"

#include <string>
#include <vector>

namespace md::soak {

// Where one stored track's entries lie: from its first entry to just behind its last.
struct TrackSpan {
    std::uint16_t number;
    music::Position first;
    music::Position end;
};

// Every stored track of a module, in storage order (so in increasing position).
struct TrackMap {
    std::vector<TrackSpan> spans;
    std::array<int, music::TRACK_TABLE_SIZE> by_number; // index into spans, -1 for no such track
};

// Walks the module's tracks from its track_count word; the module must have passed validation.
TrackMap map_tracks(const music::Module& module);

// Empty when the block's play position is sound, otherwise what is wrong with it. A block with
// no module has nothing to check.
std::string check_play_position(const music::TuneBlock& block, const TrackMap& tracks);

} // namespace md::soak
