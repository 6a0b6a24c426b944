// The desktop room as the program sees it: a table of what it opens (the show's window, the sound
// device) that the program reaches without including SDL. Only the desktop room fills the table;
// a build without SDL has none.
#pragma once

#include "platform/frame_observer.h"
#include "platform/pc_keyboard.h"
#include "realtime/realtime_vga.h"
#include "realtime/sound_device.h"

#include <memory>
#include <string>

namespace md {

// Thrown out of a retrace once the user has asked the window to close (or SIGINT arrived).
struct WindowClosed {};

// Thrown when no window can be opened (no display).
struct NoDisplay {
    std::string reason;
};

// The show's window: it draws each retrace, shows itself in the graphics mode and sends its keys
// to the PC keyboard it was opened with.
class DesktopWindow : public FrameObserver, public DisplayModeObserver {};

struct Desktop {
    // Opens the window hidden, 960x720; throws NoDisplay when it cannot.
    std::unique_ptr<DesktopWindow> (*open_window)(PcKeyboard& keyboard, bool smooth);
    // The default sound device, playing; nothing, with `error` set to one line, when there is none.
    std::unique_ptr<SoundDevice> (*open_sound)(std::string& error);
};

} // namespace md

// The desktop room's table.
extern "C" const md::Desktop* musicdisk_desktop();
