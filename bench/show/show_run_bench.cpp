// A whole headless show with the built-in content and no audio output: the intro, a minute of
// menu with four tune switches, the exit and the end picture, on the virtual retrace clock.
#include "app/headless_rig.h"
#include "app/options.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Menu frames start at retrace 527; a minute of menu is 4,200 frames.
const char* const SCRIPT = "1000:tap:down,1001:tap:down,1010:tap:enter,"
                           "2000:tap:down,2010:tap:enter,3000:tap:up,3010:tap:enter,"
                           "4000:tap:down,4001:tap:down,4010:tap:enter,4727:tap:esc";

void BM_WholeShowHeadless(benchmark::State& state) {
    const md::app::ParsedCommandLine parsed =
        md::app::parse_command_line({"--headless", "--hundredths", "5", "--input", SCRIPT});
    std::FILE* out = std::fopen("/dev/null", "w");
    std::uint32_t frames = 0;
    for (auto _ : state) {
        md::app::HeadlessRig rig(parsed.options, out);
        if (md::app::run_show_headless(rig) != md::show::RunEnd::Quit)
            state.SkipWithError("the show did not end normally");
        frames = rig.vga.frame();
    }
    std::fclose(out);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeShowHeadless)->Unit(benchmark::kMillisecond);

} // namespace
