// The effect operations. A pitch effect on a channel that has not sounded a note since the tune
// started (note 0) does nothing at all: there is no pitch to bend, and writing one would key on a
// channel that the reset left silent.
#include "music/effects.h"

#include "music/voice_driver.h"

#include <algorithm>

namespace md::music {
namespace {

// Turns effect parameters into channel state changes and chip writes. Slides leave the channel's
// note and octave alone and gather in pitch_offset, so the sounding pitch is the base pitch plus
// that offset. Operations that run on both rows and ticks read the parameter stored in the
// channel, which must be set before the row operation runs; those used on rows alone mostly read
// current_event. Jumps are only noted in pending_jump, and volume changes reach the chip through
// update_volume.
constexpr std::uint8_t TREMOLO_DEPTH_BIT = 0x80;
constexpr std::uint8_t VIBRATO_DEPTH_BIT = 0x40;
constexpr std::uint8_t DEPTH_REGISTER = 0xBD;

std::uint8_t tens(std::uint8_t p) {
    return p / 10;
}
std::uint8_t ones(std::uint8_t p) {
    return p % 10;
}

int base_pitch(const ChannelState& c) {
    return pitch_of(c.note, c.octave);
}

// Both depth bits share one register, so the shadow keeps the other bit when one changes: with
// 0xC0 in the shadow, clearing 0x80 writes 0x40. Parameter 11 sets the vibrato bit, 10 clears it.
void set_depth_bit(Player& player, TuneBlock& block, std::uint8_t bit) {
    if (ones(block.state.current_event.parameter) != 0)
        player.depth_shadow |= bit;
    else
        player.depth_shadow &= static_cast<std::uint8_t>(~bit);
    opl_write(*player.opl, DEPTH_REGISTER, player.depth_shadow);
}

} // namespace

void arpeggio_reset(Player&, TuneBlock& block, int ch) {
    block.state.channels[ch].arpeggio_phase = 0;
}

void arpeggio_tick(Player& player, TuneBlock& block, int ch) {
    ChannelState& c = block.state.channels[ch];
    const std::uint8_t p = c.parameter;
    if (p == 0 || c.note == 0) return;
    const std::uint8_t f = c.arpeggio_phase;
    // The phase runs 0, 1, 2, 0; this tick still uses the old value in f. Parameter 47 plays the
    // note, then 4 semitones above it, then 7.
    c.arpeggio_phase = f + 1 == 3 ? 0 : static_cast<std::uint8_t>(f + 1);
    int n = c.note + (f == 1 ? tens(p) : f == 2 ? ones(p) : 0);
    int o = c.octave;
    // One wrap is enough for notes 1..12, as a digit adds at most 12. Note 10 in octave 4 plus 7
    // gives 17, which becomes note 5 in octave 5.
    if (n > NOTE_MAX) {
        n -= NOTE_MAX;
        o += 1;
    }
    // Above the top octave the pitch holds at the highest note instead of wrapping to a low block.
    if (o >= 8) {
        o = 7;
        n = NOTE_MAX;
    }
    // The slide offset is added, and nothing is stored back, so the arpeggio leaves the channel's
    // own pitch as it was.
    set_pitch(player, ch,
              pitch_of(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(o)) +
                  c.pitch_offset);
}

void porta_up(Player& player, TuneBlock& block, int ch) {
    ChannelState& c = block.state.channels[ch];
    if (c.note == 0) return;
    const int base = base_pitch(c);
    c.pitch_offset = static_cast<std::int16_t>(c.pitch_offset + c.parameter);
    int p = base + c.pitch_offset;
    if (p >= PITCH_MAX) {
        // The offset is cut back along with the pitch; otherwise it would keep growing at the
        // limit and a later slide down would first have to work off the excess.
        c.pitch_offset = static_cast<std::int16_t>(PITCH_MAX - base);
        p = PITCH_MAX;
    }
    set_pitch(player, ch, p);
}

void porta_down(Player& player, TuneBlock& block, int ch) {
    ChannelState& c = block.state.channels[ch];
    if (c.note == 0) return;
    const int base = base_pitch(c);
    c.pitch_offset = static_cast<std::int16_t>(c.pitch_offset - c.parameter);
    int p = base + c.pitch_offset;
    if (p < 0) {
        // Same rule at the bottom: base 300 with offset -290 and parameter 20 gives -10, so the
        // offset becomes -300 and the pitch 0.
        c.pitch_offset = static_cast<std::int16_t>(-base);
        p = 0;
    }
    set_pitch(player, ch, p);
}

void apply_level_override(PlayerState& s, int ch) {
    const std::uint8_t p = s.current_event.parameter;
    // A tens digit of 10..12 (parameters 100..127) lies beyond the level scale, whose loudest
    // step is 9: it leaves the carrier level as the instrument gave it.
    if (tens(p) != 0 && tens(p) <= 9)
        s.carrier_level[ch] = static_cast<std::uint8_t>(63 - 7 * tens(p));
    // The digits act independently, and a zero digit keeps its stored level. Parameter 53 gives
    // carrier 63 - 35 = 28 and modulator 63 - 21 = 42.
    if (ones(p) != 0) s.modulator_level[ch] = static_cast<std::uint8_t>(63 - 7 * ones(p));
}

void set_volume(Player& player, TuneBlock& block, int ch) {
    // Parameters 64..127 lie beyond the volume scale: they give full volume.
    block.state.channels[ch].volume = std::min(block.state.current_event.parameter, FULL_VOLUME);
    update_volume(player, block, ch);
}

void position_jump(Player& player, TuneBlock& block, int) {
    player.pending_jump.jump_order = block.state.current_event.parameter;
    player.pending_jump.jump_row = 0;
    player.pending_jump.jump_pending = 1;
}

void pattern_break(Player& player, TuneBlock& block, int) {
    // The mask keeps the row within 0..63: parameter 70 breaks to row 6. Both jump effects fill
    // the same fields, so the later of two on one row replaces the earlier.
    player.pending_jump.jump_row = block.state.current_event.parameter & 63;
    player.pending_jump.jump_order = static_cast<std::uint8_t>(block.state.order_index + 1);
    player.pending_jump.jump_pending = 1;
}

void set_speed(Player&, TuneBlock& block, int) {
    const std::uint8_t p = block.state.current_event.parameter;
    // 32 and above is the tick rate the tune was written for: the tick rate pair already plays
    // it, so it changes nothing; 0 changes nothing either.
    if (p == 0 || p >= TEMPO_THRESHOLD) return;
    block.state.speed = p;
    // The running count restarts too, so the new speed applies at once and not only after the old
    // count runs out.
    block.state.ticks_left = p;
}

void tone_porta_start(Player& player, TuneBlock& block, int ch) {
    const Event& e = block.state.current_event;
    // Without a note the old target stays, and the tick operation goes on sliding towards it.
    if (e.note == 0) return;
    block.state.channels[ch].porta_target = pitch_of(e.note, e.octave);
    tone_porta_step(player, block, ch);
}

// Moves the pitch towards porta_target by at most porta_speed and never past it. From 400 to 390
// at speed 4 it goes 396, 392, then lands on 390, because 388 would overshoot. The offset changes
// with cur, so base plus offset equals the pitch written.
void tone_porta_step(Player& player, TuneBlock& block, int ch) {
    ChannelState& c = block.state.channels[ch];
    if (c.note == 0) return;
    const int base = base_pitch(c);
    int cur = base + c.pitch_offset;
    const int s = c.porta_speed;
    const int target = c.porta_target;
    if (cur > target) {
        if (cur - s >= target) {
            cur -= s;
            c.pitch_offset = static_cast<std::int16_t>(c.pitch_offset - s);
        } else {
            cur = target;
            c.pitch_offset = static_cast<std::int16_t>(target - base);
        }
    } else if (cur < target) {
        if (cur + s <= target) {
            cur += s;
            c.pitch_offset = static_cast<std::int16_t>(c.pitch_offset + s);
        } else {
            cur = target;
            c.pitch_offset = static_cast<std::int16_t>(target - base);
        }
    }
    set_pitch(player, ch, cur);
}

void extended_row(Player& player, TuneBlock& block, int ch) {
    const std::uint8_t t = tens(block.state.current_event.parameter);
    if (t > 9) return; // parameters 100..127 select no sub-command
    if (const ChannelEffect op = EXTENDED_ROW_EFFECTS[t]) op(player, block, ch);
}

void extended_tick(Player& player, TuneBlock& block, int ch) {
    // current_event is one slot for the whole tune, so ticks take the parameter from the channel
    // instead.
    const std::uint8_t t = tens(block.state.channels[ch].parameter);
    // Digits 10..12 would index past the ten table entries.
    if (t > 9) return;
    if (const ChannelEffect op = EXTENDED_TICK_EFFECTS[t]) op(player, block, ch);
}

void set_tremolo_depth(Player& player, TuneBlock& block, int) {
    set_depth_bit(player, block, TREMOLO_DEPTH_BIT);
}

void set_vibrato_depth(Player& player, TuneBlock& block, int) {
    set_depth_bit(player, block, VIBRATO_DEPTH_BIT);
}

void volume_up(Player& player, TuneBlock& block, int ch) {
    ChannelState& c = block.state.channels[ch];
    // The sum is formed as an int and limited before narrowing, so 60 + 9 ends at full volume.
    c.volume = static_cast<std::uint8_t>(std::min(c.volume + ones(c.parameter), int{FULL_VOLUME}));
    update_volume(player, block, ch);
}

void volume_down(Player& player, TuneBlock& block, int ch) {
    ChannelState& c = block.state.channels[ch];
    c.volume = static_cast<std::uint8_t>(std::max(c.volume - ones(c.parameter), 0));
    update_volume(player, block, ch);
}

} // namespace md::music
