#include "app/tune_command.h"

#include "app/desktop_link.h"
#include "app/module_source.h"
#include "app/stop_request.h"
#include "chip/chip_bus.h"
#include "music/module_info.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "outputs/audio_outputs.h"
#include "outputs/output_error.h"
#include "platform/headless_vga.h"
#include "platform/trace.h"
#include "realtime/realtime_output.h"
#include "show/program_frame.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace md::app {

int run_tune_command(const Options& o, std::FILE* err) {
    std::string error;
    const std::optional<ModuleSource> src = load_module_source(o.module, error);
    if (!src) {
        std::fprintf(err, "musicdisk: %s\n", error.c_str());
        return 1;
    }
    // On the virtual clock (--headless), or in real time through the sound device.
    chip::ChipBus chip(!o.no_chip);
    platform::HeadlessVga headless_vga;
    std::optional<realtime::RealtimeOutput> realtime;
    if (!o.headless) {
        const desktop::Desktop* desktop = find_desktop("playing in real time", err);
        if (!desktop) return 1;
        realtime.emplace(open_sound_or_warn(*desktop, err));
        realtime->attach(chip);
    } else {
        headless_vga.attach(chip);
    }
    platform::VgaPort* vga_port = realtime ? &realtime->vga() : &headless_vga;
    platform::OplPort* opl_port = &chip;
    std::FILE* trace_file = nullptr;
    std::optional<platform::TraceLog> trace;
    std::optional<platform::TracingVga> trace_vga;
    std::optional<platform::TracingOpl> trace_opl;
    if (!o.trace_file.empty()) {
        trace_file = std::fopen(o.trace_file.c_str(), "w");
        if (!trace_file) {
            std::fprintf(err, "musicdisk: cannot write trace file %s: %s\n", o.trace_file.c_str(),
                         std::strerror(errno));
            return 1;
        }
        trace.emplace(trace_file);
        vga_port = &trace_vga.emplace(*vga_port, *trace);
        opl_port = &trace_opl.emplace(chip, *trace);
    }

    // Without --frames or --seconds the tune plays until a signal stops it.
    std::uint64_t frames = UINT64_MAX;
    if (o.frame_limit_given) frames = o.frame_limit;
    if (o.seconds)
        frames = static_cast<std::uint64_t>(std::llround(*o.seconds * platform::FRAMES_PER_SECOND));

    const music::TickRatePair rate =
        o.rate ? music::TickRatePair{o.rate->first, o.rate->second} : src->rate;
    const music::ModuleFacts facts = music::module_facts(src->module, rate);
    std::optional<outputs::AudioOutputs> audio;
    try {
        audio.emplace(audio_files(o, facts.title, facts.author), chip);
    } catch (const outputs::OutputError& e) {
        std::fprintf(err, "musicdisk: %s\n", e.message.c_str());
        if (trace_file) std::fclose(trace_file);
        return 1;
    }
    if (realtime) realtime->play(chip);

    music::Player player{opl_port};
    music::TuneBlock block;
    music::bind_tune(block, src->module);
    player.active_rate_pair = rate;
    player.tick_countdown = rate.a;
    player.rate_toggle = 0;
    music::start_tune(player, block);

    // The VGM loops from the frame whose tick first plays the position the song comes back to
    // until the frame whose tick plays it again, when the run gets as far as the return; the file
    // ends there.
    const music::SongLoop& loop = facts.loop;
    const bool loops = frames >= loop.return_frame;

    const StopRequest stop;
    for (std::uint64_t f = 0; f < frames && !stop.requested(); ++f) {
        show::wait_retrace(*vga_port);
        const std::uint32_t frame = realtime ? realtime->frame() : headless_vga.frame();
        if (loops && f + 1 == loop.loop_frame) audio->mark_loop_at_frame(frame);
        if (loops && f + 1 == loop.return_frame) audio->mark_loop_end_at_frame(frame);
        music::player_clock_frame(player);
    }
    audio->end_of_run_writes();
    music::player_stop(player);
    // The last frame's samples are rendered when the next retrace begins: let it begin, so the
    // files hold whole frames (the stop's writes included).
    const std::uint32_t last_frame = realtime ? realtime->frame() : headless_vga.frame();
    chip.retrace_begins(last_frame + 1, headless_vga.video()); // the chip reads no picture
    audio->finish();
    if (trace_file) std::fclose(trace_file);
    return 0;
}

} // namespace md::app
