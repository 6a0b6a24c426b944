// The desktop room's table: its window and its sound device behind the program's interfaces.
#include "desktop/desktop.h"

#include "desktop/sdl_sound.h"
#include "desktop/sdl_window.h"

namespace {

std::unique_ptr<md::DesktopWindow> open_window(md::PcKeyboard& keyboard, bool smooth) {
    return std::make_unique<md::SdlWindow>(keyboard, smooth);
}

std::unique_ptr<md::SoundDevice> open_sound(std::string& error) {
    return md::open_sdl_sound(error);
}

constexpr md::Desktop DESKTOP{&open_window, &open_sound};

} // namespace

extern "C" const md::Desktop* musicdisk_desktop() {
    return &DESKTOP;
}
