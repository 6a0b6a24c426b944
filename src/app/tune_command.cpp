#include "app/tune_command.h"

#include "app/desktop_link.h"
#include "app/module_source.h"
#include "app/run_outputs.h"
#include "app/stop_request.h"
#include "chip/chip_bus.h"
#include "music/module_info.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "platform/headless_dos.h"
#include "platform/headless_vga.h"
#include "platform/keyboard_port.h"
#include "platform/pc_keyboard.h"
#include "platform/vga_port.h"
#include "realtime/realtime_output.h"

#include <cmath>
#include <optional>

namespace md::app {

int run_tune_command(const Options& o, std::FILE* err) {
    const std::optional<ModuleSource> src = load_command_module(o, err);
    if (!src) return 1;
    // On the virtual clock (--headless), or in real time through the sound device.
    chip::ChipBus chip(!o.no_chip);
    platform::HeadlessVga headless_vga;
    std::optional<realtime::RealtimeOutput> realtime;
    if (!o.headless) {
        const desktop::Desktop* desktop = find_desktop("playing in real time", err);
        if (!desktop) return 1;
        realtime.emplace(open_sound_or_warn(*desktop, err));
    }

    // Without --frames or --seconds the tune plays until a signal stops it.
    std::uint64_t frames = UINT64_MAX;
    if (o.frame_limit_given) frames = o.frame_limit;
    if (o.seconds)
        frames = static_cast<std::uint64_t>(std::llround(*o.seconds * platform::FRAMES_PER_SECOND));

    const music::TickRatePair rate = chosen_rate(o, *src);
    const music::ModuleFacts facts = music::module_facts(src->module, rate);
    // A tune alone has no keyboard or DOS services: these stand in, untouched, in the trace's
    // ports.
    platform::PcKeyboard keyboard;
    platform::HeadlessDos dos;
    platform::VgaPort& vga = realtime ? realtime->vga() : headless_vga;
    platform::FrameSource& frames_source = realtime ? realtime->frames() : headless_vga;
    RunOutputs outputs(o, show::Ports{vga, keyboard, dos, chip}, frames_source, chip,
                       audio_files(o, facts.title, facts.author));
    outputs::AudioOutputs* audio = outputs.audio();
    if (realtime) realtime->play(chip);
    const show::Ports ports = outputs.ports();

    music::Player player{&ports.opl};
    music::TuneBlock block;
    music::bind_tune(block, src->module);
    music::start_tune(player, block, rate);

    // The VGM loops from the frame whose tick first plays the position the song comes back to
    // until the frame whose tick plays it again, when the run gets as far as the return; the file
    // ends there.
    const music::SongLoop& loop = facts.loop;
    const bool loops = frames >= loop.return_frame;

    const StopRequest stop;
    for (std::uint64_t f = 0; f < frames && !stop.requested(); ++f) {
        platform::wait_retrace(ports.vga);
        const std::uint32_t frame = realtime ? realtime->frame() : headless_vga.frame();
        if (audio && loops && f + 1 == loop.loop_frame) audio->mark_loop_at_frame(frame);
        if (audio && loops && f + 1 == loop.return_frame) audio->mark_loop_end_at_frame(frame);
        music::player_clock_frame(player);
    }
    if (audio) audio->end_of_run_writes();
    music::player_stop(player);
    // The last frame's samples are rendered when the next retrace begins: let it begin, so the
    // files hold whole frames (the stop's writes included).
    const std::uint32_t last_frame = realtime ? realtime->frame() : headless_vga.frame();
    chip.retrace_begins(last_frame + 1, headless_vga.video()); // the chip reads no picture
    outputs.finish();
    return 0;
}

} // namespace md::app
