// The desktop library is loaded once, the first time a window or a sound device is asked for.
#include "app/desktop_link.h"

#include "app/room_library.h"

#include <string>

namespace md::app {

// Looks up the desktop library and opens a sound device through it; each function returns null on
// failure and prints the reason to `err`, and a build without the library takes the failing path
// at once.
const desktop::Desktop* find_desktop(const char* what, std::FILE* err) {
#ifdef MUSICDISK_DESKTOP_LIBRARY
    std::string error;
    const desktop::Desktop* desktop = load_room<desktop::Desktop>(
        {MUSICDISK_DESKTOP_LIBRARY, desktop::DESKTOP_ENTRY}, what, error);
    if (!desktop) std::fprintf(err, "musicdisk: %s\n", error.c_str());
    return desktop;
#else
    std::fprintf(err,
                 "musicdisk: %s is not built in (configured with MUSICDISK_SDL=OFF); use "
                 "--headless\n",
                 what);
    return nullptr;
#endif
}

// Needs the object find_desktop returned, so check that for null first. A null result here only
// means silence.
std::unique_ptr<realtime::SoundDevice> open_sound_or_warn(const desktop::Desktop& desktop,
                                                          std::FILE* err) {
    std::string error;
    std::unique_ptr<realtime::SoundDevice> sound = desktop.open_sound(error);
    if (!sound) std::fprintf(err, "musicdisk: warning: %s; playing without sound\n", error.c_str());
    return sound;
}

} // namespace md::app
