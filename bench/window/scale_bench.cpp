// The CPU scaler of the window mode: one frame scaled into picture rectangles of a window and of
// common screens, sharp and smooth. (The window mode in real time is window_realtime.)
#include "gfx/picture_scale.h"
#include "platform/vga_port.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace md::desktop {
namespace {

// One frame scaled on the CPU into the picture rectangle of a window or screen.
void BM_ScaleFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
    const bool smooth = state.range(1) != 0;
    std::vector<std::uint32_t> frame(platform::SCREEN_BYTES), out(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | (i * 2654435761u);
    gfx::FrameScaler s;
    const gfx::PictureRect r{0, 0, w, h};
    gfx::fit_scaler(s, w, h, smooth ? gfx::Prescale{1, 1} : gfx::sharp_prescale(r));
    for (auto _ : state) {
        gfx::scale_frame(s, frame.data(), out.data(), w);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScaleFrame)
    ->Args({960, 0})
    ->Args({960, 1})
    ->Args({1280, 0})
    ->Args({2880, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace md::desktop
