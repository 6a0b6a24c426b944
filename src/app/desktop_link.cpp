#include "app/desktop_link.h"

#include <string>

namespace md {

const Desktop* find_desktop(const char* what, std::FILE* err) {
#ifdef MUSICDISK_HAS_DESKTOP
    (void)what;
    (void)err;
    return musicdisk_desktop();
#else
    std::fprintf(
        err, "musicdisk: %s is not built in (configured with MUSICDISK_SDL=OFF); use --headless\n",
        what);
    return nullptr;
#endif
}

std::unique_ptr<SoundDevice> open_sound_or_warn(const Desktop& desktop, std::FILE* err) {
    std::string error;
    std::unique_ptr<SoundDevice> sound = desktop.open_sound(error);
    if (!sound) std::fprintf(err, "musicdisk: warning: %s; playing without sound\n", error.c_str());
    return sound;
}

} // namespace md
