// The desktop room as the program sees it: a table of what it opens (the show's window, the sound
// device) that the program reaches without including SDL. The room is a library of its own that the
// program loads only when a window or a sound device is asked for, so that headless runs never load
// SDL and the libraries under it; a build without SDL has no such library.
#pragma once

#include "platform/frame_observer.h"
#include "platform/pc_keyboard.h"
#include "platform/run_end.h"
#include "realtime/realtime_vga.h"
#include "realtime/sound_device.h"

#include <memory>
#include <string>

namespace md::desktop {

// Thrown when no window can be opened (no display).
struct NoDisplay {
    std::string reason;
};

// The show's window: it draws each retrace, shows itself in the graphics mode and sends its keys
// to the PC keyboard it was opened with.
class DesktopWindow : public platform::FrameObserver, public realtime::DisplayModeObserver {};

struct Desktop {
    // Opens the window hidden, 960x720; throws NoDisplay when it cannot.
    std::unique_ptr<DesktopWindow> (*open_window)(platform::PcKeyboard& keyboard, bool smooth);
    // The default sound device, playing; nothing, with `error` set to one line, when there is none.
    std::unique_ptr<realtime::SoundDevice> (*open_sound)(std::string& error);
};

// The table, for what links the room directly (its library's entry, tests, benchmarks).
const Desktop& sdl_desktop();

// The desktop library's one exported function, `const Desktop* musicdisk_desktop()`, which returns
// the table.
inline constexpr const char* DESKTOP_ENTRY = "musicdisk_desktop";

} // namespace md::desktop
