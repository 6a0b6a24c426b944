// How the program reaches the desktop room (the window and the sound device), which only a build
// with SDL has. It opens nothing itself.
#pragma once

#include "desktop/desktop.h"

#include <cstdio>
#include <memory>

namespace md::app {

// The desktop room's table; nothing when this build has none, with one line on `err` saying that
// `what` ("the window mode", "playing in real time") is not built in.
const desktop::Desktop* find_desktop(const char* what, std::FILE* err);

// The default sound device; without one, a warning on `err` and nothing (the frames then follow
// the clock).
std::unique_ptr<realtime::SoundDevice> open_sound_or_warn(const desktop::Desktop& desktop,
                                                          std::FILE* err);

} // namespace md::app
