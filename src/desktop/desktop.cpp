// The desktop room's table: its window and its sound device behind the program's interfaces.
#include "desktop/desktop.h"

#include "desktop/sdl_sound.h"
#include "desktop/sdl_window.h"

namespace md::desktop {
namespace {

std::unique_ptr<DesktopWindow> open_window(platform::PcKeyboard& keyboard, bool smooth) {
    return std::make_unique<SdlWindow>(keyboard, smooth);
}

std::unique_ptr<realtime::SoundDevice> open_sound(std::string& error) {
    return open_sdl_sound(error);
}

constexpr Desktop DESKTOP{&open_window, &open_sound};

} // namespace

const Desktop& sdl_desktop() {
    return DESKTOP;
}

} // namespace md::desktop
