// The effects: each effect's row and tick operations, dispatched through fixed tables by effect
// number, and effect 9's sub-commands through two tables of their own. An empty entry does
// nothing. Effect 3 is in neither table: note_on applies it through apply_level_override.
#pragma once

#include "music/player_state.h"

#include <array>
#include <cstdint>

namespace md::music {

inline constexpr std::uint8_t TEMPO_THRESHOLD = 32;

// A row or tick operation on channel ch of the tune that plays.
using ChannelEffect = void (*)(Player& player, TuneBlock& block, int ch);

void arpeggio_reset(Player& player, TuneBlock& block, int ch);
void arpeggio_tick(Player& player, TuneBlock& block, int ch);
void porta_up(Player& player, TuneBlock& block, int ch);
void porta_down(Player& player, TuneBlock& block, int ch);
void set_volume(Player& player, TuneBlock& block, int ch);
void position_jump(Player& player, TuneBlock& block, int ch);
void pattern_break(Player& player, TuneBlock& block, int ch);
void set_speed(Player& player, TuneBlock& block, int ch);
void tone_porta_start(Player& player, TuneBlock& block, int ch);
void tone_porta_step(Player& player, TuneBlock& block, int ch);
void extended_row(Player& player, TuneBlock& block, int ch);
void extended_tick(Player& player, TuneBlock& block, int ch);
void set_tremolo_depth(Player& player, TuneBlock& block, int ch);
void set_vibrato_depth(Player& player, TuneBlock& block, int ch);
void volume_up(Player& player, TuneBlock& block, int ch);
void volume_down(Player& player, TuneBlock& block, int ch);

// Effect 3 inside note_on: the parameter's digits replace the stored operator levels.
void apply_level_override(PlayerState& s, int ch);

// Row operations by effect number 0..15.
inline constexpr std::array<ChannelEffect, 16> ROW_EFFECTS = {
    arpeggio_reset, porta_up,      porta_down, nullptr,          set_volume,
    position_jump,  pattern_break, set_speed,  tone_porta_start, extended_row};
// Tick operations by effect number 0..15.
inline constexpr std::array<ChannelEffect, 16> TICK_EFFECTS = {
    arpeggio_tick, porta_up, porta_down, nullptr,         nullptr,
    nullptr,       nullptr,  nullptr,    tone_porta_step, extended_tick};
// Effect 9 row operations by the parameter's tens digit 0..9.
inline constexpr std::array<ChannelEffect, 10> EXTENDED_ROW_EFFECTS = {
    set_tremolo_depth, set_vibrato_depth, volume_up, volume_down, volume_up, volume_down};
// Effect 9 tick operations by the parameter's tens digit 0..9.
inline constexpr std::array<ChannelEffect, 10> EXTENDED_TICK_EFFECTS = {nullptr, nullptr, volume_up,
                                                                        volume_down};

} // namespace md::music
