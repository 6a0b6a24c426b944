// The window's view of a tune played alone: a piano roll of the pattern playing, with a cursor on
// the row the player is at, the nine channels' levels, and each channel's instrument name. A
// layout of its own on the 320x200 screen and its own palette; the show's pictures are not used.
// Pixels only: what shows them is the window.
#pragma once

#include "gfx/image.h"
#include "music/player_state.h"

namespace md::app {

// Where the view puts things, for its drawing and its tests.
inline constexpr int VIEW_ROW_WIDTH = 4;     // pixels per row of the roll
inline constexpr int VIEW_ROLL_TOP = 10;     // the top of the roll
inline constexpr int VIEW_ROLL_BOTTOM = 105; // its bottom: the pattern's lowest note
inline constexpr int VIEW_LEVELS_LEFT = 262;
inline constexpr int VIEW_LEVEL_WIDTH = 6; // a bar and its gap
inline constexpr int VIEW_LEVEL_STEP = 6;  // pixels per level step (0..15)
inline constexpr int VIEW_NAMES_TOP = 112;
inline constexpr int VIEW_NAME_LINE = 9;
inline constexpr std::uint8_t VIEW_CURSOR_COLOUR = 11;

// Channel ch's colour index (1..9).
constexpr std::uint8_t view_channel_colour(int ch) {
    return static_cast<std::uint8_t>(1 + ch);
}

// The view's 256 palette entries.
gfx::Palette tune_view_palette();

// Draws the whole view of `block` (its module bound) with the player's level meters.
void draw_tune_view(gfx::ImageView screen, const music::TuneBlock& block,
                    const music::LevelMeters& levels);

} // namespace md::app
