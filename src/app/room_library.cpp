// The room's library is looked for in the folder of /proc/self/exe only, never on a search path,
// so what a run loads does not depend on its environment. dlopen hands back the same handle when
// the library is loaded already, so asking twice loads it once.
#include "app/room_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace md::app {

void* find_room_entry(const RoomLibrary& room, const char* what, std::string& error) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string why;
    void* entry = nullptr;
    if (ec) {
        why = ec.message();
    } else {
        const std::string path = (program.parent_path() / room.file).string();
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library) entry = dlsym(library, room.entry);
        if (!entry) {
            const char* reason = dlerror();
            why = reason ? reason : std::string("no ") + room.entry + " in it";
        }
    }
    if (!entry)
        error =
            std::string(what) + " needs " + room.file + ", which cannot be loaded (" + why + ")";
    return entry;
}

} // namespace md::app
