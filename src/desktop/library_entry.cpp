// The entry of the desktop library that the program loads: the one symbol it exports (everything
// else in the library, its copies of the platform and real-time code included, stays hidden).
#include "desktop/desktop.h"

extern "C" __attribute__((visibility("default"))) const md::desktop::Desktop* musicdisk_desktop() {
    return &md::desktop::sdl_desktop();
}
