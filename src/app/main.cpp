// musicdisk's entry: parse the command line, run the chosen command, and turn the ways a run can
// end into an exit status (exit_status.h).
#include "app/album_command.h"
#include "app/exit_status.h"
#include "app/headless_rig.h"
#include "app/info_command.h"
#include "app/lint_command.h"
#include "app/options.h"
#include "app/replay_command.h"
#include "app/stop_request.h"
#include "app/tune_command.h"
#include "app/window_rig.h"

#include <cstdio>
#include <string>
#include <vector>

// Parses the line, dispatches on the command and passes its status on. An OutputError from any
// case, the rig's constructor and finish() included, ends in the one handler below as a message
// and status 1. No command starts before the whole line has parsed without error.
int main(int argc, char** argv) {
    using namespace md::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = parse_command_line(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "musicdisk: %s\n%s", parsed.error.c_str(), usage_text().c_str());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
    const Options& o = parsed.options;
    try {
        switch (o.command) {
        case Command::Help:
            std::fputs(usage_text().c_str(), stdout);
            return 0;
        case Command::Headless: {
            HeadlessRig rig(o, stdout);
            md::show::RunEnd end{};
            try {
                end = run_show_headless(rig);
            } catch (const StopRequested&) {
                // Only a run that makes a video ends this way. finish() is skipped, and the
                // message names the video as the file not written.
                std::fprintf(stderr, "musicdisk: %s: stopped; %s not written\n",
                             signal_name(rig.stop.signal()), o.video_file.c_str());
                return stopped_status(rig.stop.signal());
            }
            // Comes before exit_status, whose message for a signal says that every file is
            // complete. A failure here throws and takes the handler's path instead.
            rig.finish();
            return exit_status(end, rig.stop.signal(), o, stderr);
        }
        case Command::Tune:
            return run_tune_command(o, stderr);
        case Command::Info:
            return run_info_command(o, stdout, stderr);
        case Command::Lint:
            return run_lint_command(o, stdout, stderr);
        case Command::Album:
            return run_album_command(o, stderr);
        case Command::Replay:
            return run_replay_command(o, stderr);
        case Command::Window:
            return run_show_window(o, stderr);
        }
    } catch (const md::outputs::OutputError& e) {
        std::fprintf(stderr, "musicdisk: %s\n", e.message.c_str());
        return static_cast<int>(ExitStatus::Failed);
    }
    // Each case above returns, so only a command value without a case gets here.
    return static_cast<int>(ExitStatus::Ok);
}
