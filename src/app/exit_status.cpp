/*
 * Turns the end of a run into the process's status, with a line on `err` unless the show simply
 * quit. The signal matters only when the show ended by its quit; otherwise the frame limit is
 * reported.
 */
#include "app/exit_status.h"

#include "app/stop_request.h"

namespace md::app {

int exit_status(show::RunEnd end, int stop_signal, const Options& options, std::FILE* err) {
    if (end == show::RunEnd::Quit && stop_signal != 0) {
        std::fprintf(err, "musicdisk: %s: the show ended by its quit, every file complete\n",
                     signal_name(stop_signal));
        return stopped_status(stop_signal);
    }
    if (end == show::RunEnd::Quit) return static_cast<int>(ExitStatus::Ok);
    std::fprintf(err, "musicdisk: stopped after %u frame%s (--frames)\n", options.frame_limit,
                 options.frame_limit == 1 ? "" : "s");
    return static_cast<int>(ExitStatus::FrameLimit);
}

} // namespace md::app
