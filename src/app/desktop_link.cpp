// The desktop library is looked for beside the program's own file and loaded once; it stays
// loaded until the program ends, since the windows and devices it makes live in it.
#include "app/desktop_link.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace md::app {

const desktop::Desktop* find_desktop(const char* what, std::FILE* err) {
#ifdef MUSICDISK_DESKTOP_LIBRARY
    static const desktop::Desktop* desktop = nullptr;
    static std::string failure;
    if (!desktop && failure.empty()) {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string path = (program.parent_path() / MUSICDISK_DESKTOP_LIBRARY).string();
        void* library = ec ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        using Entry = const desktop::Desktop* (*)();
        const auto entry =
            library ? reinterpret_cast<Entry>(dlsym(library, desktop::DESKTOP_ENTRY)) : nullptr;
        if (entry) desktop = entry();
        if (!desktop) {
            const char* why = dlerror();
            failure = ec ? ec.message() : why ? why : "no desktop table in it";
        }
    }
    if (!desktop) {
        std::fprintf(err, "musicdisk: %s needs %s, which cannot be loaded (%s)\n", what,
                     MUSICDISK_DESKTOP_LIBRARY, failure.c_str());
    }
    return desktop;
#else
    std::fprintf(err,
                 "musicdisk: %s is not built in (configured with MUSICDISK_SDL=OFF); use "
                 "--headless\n",
                 what);
    return nullptr;
#endif
}

std::unique_ptr<realtime::SoundDevice> open_sound_or_warn(const desktop::Desktop& desktop,
                                                          std::FILE* err) {
    std::string error;
    std::unique_ptr<realtime::SoundDevice> sound = desktop.open_sound(error);
    if (!sound) std::fprintf(err, "musicdisk: warning: %s; playing without sound\n", error.c_str());
    return sound;
}

} // namespace md::app
