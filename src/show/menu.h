// The menu loop: one menu_frame per display frame, showing the frame composed during the previous
// one and composing the next, with at most one key handled per frame (Up, Down, Enter, Escape).
// The exit transition runs inside it once Escape has been read from the key queue.
#pragma once

#include "show/show.h"

#include <cstdint>

namespace md::show {

inline constexpr std::uint16_t ESCAPE_POLL_OFFSET = 5000;
inline constexpr std::uint8_t LAST_TUNE = 8;
inline constexpr std::uint8_t KEY_ENTER = 13;
inline constexpr std::uint8_t KEY_ESCAPE = 27;

// One menu frame; false (with nothing done) when the frame begins with quit_requested set.
bool menu_frame(Show& show);
// Reads at most one key from the queue and acts on it.
void handle_menu_key(Show& show);
// Enter: starts the selected tune with a white flash, unless it is the one playing.
void switch_tune(Show& show);
// Escape: starts the exit transition, once.
void begin_exit(Show& show);

} // namespace md::show
