#include "app/exit_status.h"

namespace md::app {

int exit_status(show::RunEnd end, const Options& options, std::FILE* err) {
    if (end == show::RunEnd::Quit) return static_cast<int>(ExitStatus::Ok);
    std::fprintf(err, "musicdisk: stopped after %u frames (--frames)\n", options.frame_limit);
    return static_cast<int>(ExitStatus::FrameLimit);
}

} // namespace md::app
