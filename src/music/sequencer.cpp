// sequencer_tick and its parts: process_row, run_tick_effects, apply_jump, skip_to_row and
// check_song_end, step for step in the order the player relies on.
#include "music/sequencer.h"

#include "music/effects.h"
#include "music/player_start.h"
#include "music/voice_driver.h"

namespace md::music {
namespace {

// Runs a tune tick by tick: sequencer_tick counts ticks_left down and either lets process_row play
// a row or lets run_tick_effects carry on the effects already under way. A channel's place in its
// track is the pair read_position and skip_count, so code that moves one must keep the other in
// step. Row effects ask for a jump through player.pending_jump, which process_row acts on once all
// the channels have had the row. Landing on row 0 needs no track loading, because process_row does
// that when the row is played.
constexpr std::uint8_t IN_RUN = 0x80;
constexpr std::uint8_t TONE_PORTAMENTO = 8;

// Reads channel ch's entry of this row (or passes an empty row) and performs it.
void process_channel(Player& player, TuneBlock& block, int ch) {
    PlayerState& s = block.state;
    ChannelState& c = s.channels[ch];
    // The low bits are above 0 here, so the decrement cannot borrow from bit 7, and the run keeps
    // its mark until its last row.
    if (s.skip_count[ch] & 0x7F) {
        --s.skip_count[ch];
        return;
    }
    s.skip_count[ch] = 0;
    const TrackEntry entry = decode_event(block.module, s.read_position[ch]);
    s.read_position[ch] += entry.length;
    if (entry.is_run) {
        // This row counts as the run's first: 4 rows store 0x83, the next three rows leave 0x82,
        // 0x81 and 0x80, and the fifth decodes again.
        s.skip_count[ch] = static_cast<std::uint8_t>(IN_RUN | (entry.run_rows - 1));
        return;
    }
    Event e = entry.event;
    // Notes 13..15 have no F-number and instruments 27..31 no record: the event plays as one
    // with no note and no instrument change, keeping its effect and parameter.
    if (e.note > NOTE_MAX) e.note = 0;
    if (e.instrument > INSTRUMENT_SLOTS) e.instrument = 0;
    s.current_event = e;

    if (e.instrument != 0) {
        c.instrument = e.instrument;
        c.volume = FULL_VOLUME;
    }
    const bool note_start = is_note_start(e);
    if (note_start) {
        c.note = e.note;
        c.octave = e.octave;
        // Level 0 gives 15, level 20 gives 10 and level 63 gives 0. note_on has not run yet, so
        // this is the level stored before this note.
        player.level_meters[ch] = static_cast<std::uint8_t>((63 - s.carrier_level[ch]) / 4);
        c.pitch_offset = 0;
    } else {
        update_volume(player, block, ch);
    }
    c.effect = e.effect;
    c.parameter = e.parameter;
    if (e.parameter != 0) c.porta_speed = e.parameter;
    // Comes before note_on, so a volume the effect sets is already in the levels that note_on
    // writes.
    if (const ChannelEffect op = ROW_EFFECTS[e.effect]) op(player, block, ch);
    if (note_start) note_on(player, block, ch);
}

} // namespace

bool is_note_start(const Event& e) {
    return e.note != 0 && e.effect != TONE_PORTAMENTO;
}

void sequencer_tick(Player& player, TuneBlock& block) {
    if (!player.player_enabled || block.module.bytes.empty()) return;
    PlayerState& s = block.state;
    const std::uint8_t left = static_cast<std::uint8_t>(s.ticks_left - 1);
    if (left != 0) {
        s.ticks_left = left;
        run_tick_effects(player, block);
        return;
    }
    // Reloaded before the row plays, so a speed changed by the row itself counts from the next
    // reload. Speed 6 means one row tick and five effect ticks.
    s.ticks_left = s.speed;
    process_row(player, block);
}

void run_tick_effects(Player& player, TuneBlock& block) {
    PlayerState& s = block.state;
    for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch) {
        if (s.skip_count[ch] & IN_RUN) continue;
        if (const ChannelEffect op = TICK_EFFECTS[s.channels[ch].effect]) op(player, block, ch);
    }
}

void process_row(Player& player, TuneBlock& block) {
    PlayerState& s = block.state;
    if (s.row_index == 0) load_order_tracks(block);
    // Cleared before the channels run, so a jump from an earlier row cannot fire again.
    player.pending_jump.jump_pending = 0;
    for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch) process_channel(player, block, ch);
    if (player.pending_jump.jump_pending) {
        apply_jump(player, block);
        return;
    }
    ++s.row_index;
    if (s.row_index < ROWS_PER_PATTERN) return;
    s.row_index = 0;
    ++s.order_index;
    check_song_end(block);
}

void check_song_end(TuneBlock& block) {
    PlayerState& s = block.state;
    if (s.order_index >= song_length(block.module)) {
        s.order_index = 0;
        s.row_index = 0;
    }
}

void apply_jump(Player& player, TuneBlock& block) {
    PlayerState& s = block.state;
    s.order_index = player.pending_jump.jump_order;
    s.row_index = player.pending_jump.jump_row;
    if (s.row_index == 0) {
        check_song_end(block);
        return;
    }
    // Tested before load_order_tracks, which would otherwise look up an order entry past the
    // song's end. The fill stops tick effects, and its zero row count lets row 0 decode at once.
    if (s.order_index >= song_length(block.module)) {
        s.skip_count.fill(IN_RUN);
        check_song_end(block);
        return;
    }
    load_order_tracks(block);
    for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch)
        skip_to_row(block, ch, s.row_index);
    check_song_end(block);
}

void skip_to_row(TuneBlock& block, int ch, std::uint8_t n) {
    PlayerState& s = block.state;
    Position at = s.read_position[ch];
    std::uint8_t remaining = 0;
    for (std::uint8_t row = 0; row < n; ++row) {
        if (remaining != 0) {
            --remaining;
            continue;
        }
        const TrackEntry entry = decode_event(block.module, at);
        at += entry.length;
        remaining = entry.is_run ? static_cast<std::uint8_t>(entry.run_rows - 1) : 0;
    }
    s.read_position[ch] = at;
    // With n = 2 inside a run of 4, remaining is 2 and 0x82 is stored: rows 2 and 3 pass, row 4
    // decodes. Bit 7 is set even with nothing left to skip, so the old effect does not tick before
    // the new row.
    s.skip_count[ch] = static_cast<std::uint8_t>(remaining | IN_RUN);
}

} // namespace md::music
