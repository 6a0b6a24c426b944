// The timed run: player clock, then the frame's samples, as the show's frames do it.
#include "web/chip_speed.h"

#include "chip/chip_bus.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "platform/vga_port.h"
#include "platform/video_state.h"
#include "show/builtin_content.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace md::web {
namespace {

// Only the count is kept, because it tells how much music was produced.
struct DiscardingSink : platform::SampleSink {
    std::uint64_t samples = 0;
    void write_samples(const std::int16_t*, std::size_t count) override { samples += count; }
};

} // namespace

// Content, bus and tune are set up before the clock is read, so only playing is timed.
double measure_chip_speed(int tune, double seconds) {
    const show::ShowContent& content = show::builtin_show_content();
    const auto bus = std::make_unique<chip::ChipBus>();
    DiscardingSink sink;
    bus->attach_samples(&sink);
    const auto video = std::make_unique<platform::VideoState>();
    music::Player player{bus.get()};
    music::TuneBlock block;
    music::bind_tune(block, content.tune_modules[tune]);
    music::start_tune(player, block, content.tick_rate_pairs[tune]);
    // Rounds down to whole frames; a part of a frame is not played.
    const auto frames = static_cast<std::uint32_t>(seconds * platform::FRAMES_PER_SECOND);
    const double start_ms = emscripten_get_now();
    for (std::uint32_t f = 1; f <= frames; ++f) {
        bus->retrace_begins(f, *video);
        music::player_clock_frame(player);
    }
    // The loop calls the bus before the player, so the last player step still needs one bus call
    // after it.
    bus->retrace_begins(frames + 1, *video);
    const double elapsed_s = (emscripten_get_now() - start_ms) / 1000.0;
    // Samples over the rate give seconds of music: 10 s of music made in 0.5 s returns 20.
    return (static_cast<double>(sink.samples) / chip::CHIP_FILE_RATE) / elapsed_s;
}

} // namespace md::web
