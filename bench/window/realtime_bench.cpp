// The show in a window in real time, as the program runs it (the window rig: real-time adapter,
// window, emulated chip, sound device), for a minute or ten. Apart from the other benchmark
// programs (not named *_bench) since it takes eleven minutes and wants a display and a sound
// device.
// Counters: fps, the frame rate between the first and the last retrace; lead_start_ms and
// lead_end_ms, the smoothed sound lead (sound queued ahead of the device at a retrace) ten seconds
// in and at the end, so drift_ms is how far sound and picture moved apart; missing, padded and
// dropped samples; cpu_percent of one core for the whole process.
#include "app/options.h"
#include "app/window_rig.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace md::desktop {
namespace {

// Reads the pacer's smoothed lead when frame `at` begins.
struct LeadProbe : platform::FrameObserver {
    LeadProbe(const realtime::RealtimeVga& v, std::uint32_t frame) : vga(v), at(frame) {}
    const realtime::RealtimeVga& vga;
    std::uint32_t at;
    double lead_s = 0;
    void retrace_begins(std::uint32_t frame, const platform::VideoState&) override {
        if (frame == at) lead_s = vga.pacer().lead_s;
    }
};

void BM_ShowInWindow(benchmark::State& state) {
    const auto frames = static_cast<std::uint32_t>(state.range(0));
    const app::ParsedCommandLine p =
        app::parse_command_line({"--frames", std::to_string(frames), "--hundredths", "3"});
    for (auto _ : state) {
        try {
            app::WindowRig rig(sdl_desktop(), p.options, stdout, stderr);
            LeadProbe probe(rig.vga, 700);
            rig.vga.attach(probe);
            const std::clock_t cpu = std::clock();
            const show::RunEnd end = app::run_show_on(rig);
            const double cpu_s = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
            const double span_s =
                static_cast<double>(rig.vga.last_retrace_ns() - rig.vga.first_retrace_ns()) / 1e9;
            state.counters["fps"] = (rig.vga.frame() - 1) / span_s;
            state.counters["cpu_percent"] = 100 * cpu_s / span_s;
            state.counters["frame_limit"] = end == show::RunEnd::FrameLimit;
            if (rig.sound) {
                const realtime::SoundFeed& feed = rig.sound->feed();
                state.counters["lead_start_ms"] = probe.lead_s * 1000;
                state.counters["lead_end_ms"] = rig.vga.pacer().lead_s * 1000;
                state.counters["drift_ms"] = (rig.vga.pacer().lead_s - probe.lead_s) * 1000;
                state.counters["lead_min_ms"] = feed.stats().lead_min_s * 1000;
                state.counters["lead_max_ms"] = feed.stats().lead_max_s * 1000;
                state.counters["stretch_ppm"] = rig.vga.pacer().settled_stretch * 1e6;
                state.counters["missing"] = static_cast<double>(feed.missing());
                state.counters["padded"] = static_cast<double>(feed.stats().padded);
                state.counters["dropped"] = static_cast<double>(feed.stats().dropped);
                state.counters["skipped"] = static_cast<double>(feed.skipped());
                state.counters["device_rate"] = rig.sound->rate();
            }
        } catch (const NoDisplay& e) {
            state.SkipWithError(("no display: " + e.reason).c_str());
            return;
        }
    }
}
BENCHMARK(BM_ShowInWindow)
    ->Arg(70 * 60)
    ->Arg(70 * 600)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
} // namespace md::desktop
