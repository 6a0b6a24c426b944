// Start-up time to the first frame, headless: in the process (the rig, the Show with its copies
// of the content, start_up and the first intro frame up to the second retrace) and as a whole
// process started from nothing (`musicdisk --headless --frames 1`: loading, the same work, exit).
#include "app/headless_rig.h"
#include "app/options.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace {

void BM_StartUpToFirstFrame_InProcess(benchmark::State& state) {
    const md::app::ParsedCommandLine parsed =
        md::app::parse_command_line({"--headless", "--hundredths", "5", "--frames", "1"});
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        md::app::HeadlessRig rig(parsed.options, out);
        if (md::app::run_show_headless(rig) != md::show::RunEnd::FrameLimit)
            state.SkipWithError("the frame limit did not stop it");
    }
    std::fclose(out);
}
BENCHMARK(BM_StartUpToFirstFrame_InProcess)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstFrame_Process(benchmark::State& state) {
    char program[] = MUSICDISK_PROGRAM;
    // A fixed clock value: the slogan choice would otherwise wait on the real time of day.
    char headless[] = "--headless", hundredths[] = "--hundredths", five[] = "5";
    char frames[] = "--frames", one[] = "1";
    char* argv[] = {program, headless, hundredths, five, frames, one, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 3)
            state.SkipWithError("the frame limit did not stop it");
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_StartUpToFirstFrame_Process)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
