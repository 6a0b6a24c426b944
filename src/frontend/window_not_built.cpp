// Stands in for the desktop front end in a build without SDL (MUSICDISK_SDL=OFF).
#include "frontend/window_mode.h"

namespace md {

int run_show_window(const Options&, std::FILE* err) {
    std::fprintf(err, "musicdisk: the window mode is not built in (configured with "
                      "MUSICDISK_SDL=OFF); use --headless\n");
    return 1;
}

std::unique_ptr<RealtimeOutput> open_realtime_output(std::FILE* err) {
    std::fprintf(err, "musicdisk: playing in real time is not built in (configured with "
                      "MUSICDISK_SDL=OFF); use --headless\n");
    return nullptr;
}

} // namespace md
