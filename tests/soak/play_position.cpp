// The track walk and the position checks.
#include "play_position.h"

#include <algorithm>

namespace md::soak {
namespace {

// Finds where each stored track lies by walking the module's bytes, then tests a player's state
// against those bounds. map_tracks steps from track to track, using track_end to find each end,
// and records the spans both in storage order and by track number. check_play_position tests the
// speed, ticks, row and order first, then each channel's values and read position. In mid-pattern
// it looks the span up by number; at row 0 it searches all spans by position.
constexpr std::uint8_t RUN_FLAG = 0x80; // a first byte with bit 7 set is a run of empty rows
constexpr music::Position EVENT_BYTES = 3;
constexpr std::uint8_t MAX_SPEED = 31;

// Words are stored low byte first: 0x34, 0x12 reads as 0x1234.
std::uint16_t word_at(const music::Module& m, std::size_t at) {
    return static_cast<std::uint16_t>(m.bytes[at] | (m.bytes[at + 1] << 8));
}

// From a track's first entry to just behind the entry that reaches row 64.
music::Position track_end(const music::Module& m, music::Position at) {
    int rows = 0;
    while (rows < music::ROWS_PER_PATTERN) {
        const std::uint8_t b = m.bytes[at];
        if (b & RUN_FLAG) {
            // The low 7 bits count the empty rows. For example 0xBF covers 63 rows in one byte,
            // and one 3-byte event then completes the 64, so the end lies 4 bytes on.
            rows += b & ~RUN_FLAG;
            at += 1;
        } else {
            rows += 1;
            at += EVENT_BYTES;
        }
    }
    return at;
}

bool inside(const TrackSpan& span, music::Position at) {
    // The end is included, unlike in a Box: once the last entry is read, the position rests just
    // behind it.
    return at >= span.first && at <= span.end;
}

std::string channel_fault(const music::PlayerState& s, std::size_t ch) {
    const music::ChannelState& c = s.channels[ch];
    const std::string where = "channel " + std::to_string(ch) + ": ";
    if (c.note > music::NOTE_MAX) return where + "note " + std::to_string(c.note);
    if (c.octave > 7) return where + "octave " + std::to_string(c.octave);
    if (c.instrument > music::INSTRUMENT_SLOTS)
        return where + "instrument " + std::to_string(c.instrument);
    if (c.volume > music::FULL_VOLUME) return where + "volume " + std::to_string(c.volume);
    if (s.carrier_level[ch] > 63 || s.modulator_level[ch] > 63) return where + "level above 63";
    return {};
}

} // namespace

TrackMap map_tracks(const music::Module& module) {
    TrackMap map;
    map.by_number.fill(-1);
    if (module.bytes.empty()) return map;
    // The tracks follow the pattern table, whose length comes from its last index: a last pattern
    // of 4 means five patterns to step over.
    const std::uint8_t last_pattern = module.bytes[music::LAST_PATTERN_OFFSET];
    music::Position at = static_cast<music::Position>(music::PATTERN_TABLE_OFFSET +
                                                      music::PATTERN_SIZE * (last_pattern + 1u));
    const std::uint16_t count = word_at(module, at);
    at += 2;
    for (std::uint16_t k = 0; k < count; ++k) {
        const std::uint16_t number = word_at(module, at);
        at += 2;
        const music::Position end = track_end(module, at);
        // The number indexes the table unchecked, so it must be below TRACK_TABLE_SIZE. If a
        // number occurred twice, the later span would win here.
        map.by_number[number] = static_cast<int>(map.spans.size());
        map.spans.push_back({number, at, end});
        at = end;
    }
    return map;
}

std::string check_play_position(const music::TuneBlock& block, const TrackMap& tracks) {
    const music::Module& m = block.module;
    if (m.bytes.empty()) return {};
    const music::PlayerState& s = block.state;
    const std::uint8_t song_length = m.bytes[music::SONG_LENGTH_OFFSET];
    if (s.speed < 1 || s.speed > MAX_SPEED) return "speed " + std::to_string(s.speed);
    if (s.ticks_left < 1 || s.ticks_left > s.speed)
        return "ticks_left " + std::to_string(s.ticks_left) + " with speed " +
               std::to_string(s.speed);
    if (s.row_index >= music::ROWS_PER_PATTERN) return "row " + std::to_string(s.row_index);
    // This must precede the order list lookup below, which uses order_index as an offset.
    if (s.order_index >= song_length)
        return "order " + std::to_string(s.order_index) + " of " + std::to_string(song_length);

    const bool at_start = s.order_index == 0 && s.row_index == 0;
    const std::uint8_t pattern = m.bytes[music::ORDER_LIST_OFFSET + s.order_index];
    for (std::size_t ch = 0; ch < music::CHANNEL_COUNT; ++ch) {
        if (std::string fault = channel_fault(s, ch); !fault.empty()) return fault;
        const music::Position at = s.read_position[ch];
        const std::string where = "channel " + std::to_string(ch) + " read position " +
                                  std::to_string(at) + " (order " + std::to_string(s.order_index) +
                                  ", row " + std::to_string(s.row_index) + "): ";
        // Position 0 stands for no track loaded, which is accepted only at order 0, row 0.
        if (at == 0) {
            if (!at_start) return where + "no track loaded after play began";
            continue;
        }
        // Equality passes, since the last track may end exactly at the module's end.
        if (at > m.bytes.size()) return where + "beyond the module's end";
        if (s.row_index != 0) {
            // Mid-pattern: the channel reads the track its pattern names for it.
            const std::uint16_t number =
                word_at(m, music::PATTERN_TABLE_OFFSET + music::PATTERN_SIZE * pattern + 2 * ch);
            // A number too large for the table is treated like a track that is not stored, which
            // also keeps the index in range.
            const int span = number < music::TRACK_TABLE_SIZE ? tracks.by_number[number] : -1;
            if (span < 0)
                return where + "pattern names track " + std::to_string(number) +
                       ", which is not stored";
            if (!inside(tracks.spans[span], at))
                return where + "outside track " + std::to_string(number);
            continue;
        }
        // Row 0 comes next: the position is where the previous pattern (or a jump) left it.
        const auto after = std::upper_bound(
            tracks.spans.begin(), tracks.spans.end(), at,
            [](music::Position p, const TrackSpan& span) { return p < span.first; });
        // The span before `after` is the last one starting at or before the position, so the only
        // candidate. A 2-byte number separates tracks: with spans 10 to 14 and 16 to 20, position
        // 14 passes as the first one's end and 15 fails.
        if (after == tracks.spans.begin() || !inside(*(after - 1), at))
            return where + "inside no track";
    }
    return {};
}

} // namespace md::soak
