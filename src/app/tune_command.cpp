#include "app/tune_command.h"

#include "app/desktop_link.h"
#include "app/module_source.h"
#include "app/progress_line.h"
#include "app/run_outputs.h"
#include "app/source_watch.h"
#include "app/stop_request.h"
#include "app/tune_reload.h"
#include "app/tune_status.h"
#include "app/tune_view.h"
#include "chip/chip_bus.h"
#include "music/module_info.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "music/song_seek.h"
#include "platform/headless_dos.h"
#include "platform/headless_vga.h"
#include "platform/keyboard_port.h"
#include "platform/pc_keyboard.h"
#include "platform/run_end.h"
#include "platform/vga_port.h"
#include "realtime/realtime_output.h"

#include <cmath>
#include <memory>
#include <optional>

namespace md::app {
namespace {

constexpr std::uint64_t STATUS_FRAMES = 7; // the status line ten times a second

// The live view's window, drawn on the real-time adapter's screen (not through the trace), or
// nothing when no window can be opened.
std::unique_ptr<desktop::DesktopWindow> open_view(const desktop::Desktop& desktop,
                                                  platform::PcKeyboard& keyboard,
                                                  realtime::RealtimeOutput& realtime, bool smooth) {
    try {
        std::unique_ptr<desktop::DesktopWindow> window = desktop.open_window(keyboard, smooth);
        realtime.attach(static_cast<platform::FrameObserver&>(*window));
        realtime.attach(static_cast<realtime::DisplayModeObserver&>(*window));
        realtime.vga().set_graphics_mode();
        const gfx::Palette palette = tune_view_palette();
        realtime.vga().set_dac_entries(0, palette.data(), palette.size());
        return window;
    } catch (const desktop::NoDisplay&) {
        return nullptr;
    }
}

} // namespace

int run_tune_command(const Options& o, std::FILE* err) {
    // With --watch the text compiled is kept: the watch compares each save with it.
    std::string error, text;
    std::optional<ModuleSource> src;
    if (o.watch) {
        if (std::optional<std::string> read = read_source_text(o.module, error)) {
            text = std::move(*read);
            src = compile_module_source(o.module, text, error);
        }
        if (!src) std::fprintf(err, "musicdisk: %s\n", error.c_str());
    } else {
        src = load_command_module(o, err);
    }
    if (!src) return 1;
    const int song_length = music::song_length(music::Module{src->bytes});
    if (o.from && (o.from->order >= static_cast<std::uint32_t>(song_length) ||
                   o.from->row >= music::ROWS_PER_PATTERN)) {
        std::fprintf(err, "musicdisk: --from %u:%u: %s has order entries 0..%d and rows 0..%d\n",
                     o.from->order, o.from->row, src->name.c_str(), song_length - 1,
                     music::ROWS_PER_PATTERN - 1);
        return 2;
    }
    // On the virtual clock (--headless), or in real time through the sound device.
    chip::ChipBus chip(!o.no_chip);
    chip.set_heard_channels(o.heard_channels);
    platform::HeadlessVga headless_vga;
    const StopRequest stop; // before the sound device opens: the signals' handlers are ours
    std::optional<realtime::RealtimeOutput> realtime;
    const desktop::Desktop* desktop = nullptr;
    if (!o.headless) {
        desktop = find_desktop("playing in real time", err);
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
    // With a display, the live view in a window; without one, a status line on a terminal.
    const std::unique_ptr<desktop::DesktopWindow> window =
        realtime ? open_view(*desktop, keyboard, *realtime, o.smooth) : nullptr;

    music::Player player{&ports.opl};
    PlayingTune playing = bind_playing(std::move(*src));
    music::start_tune(player, *playing.block, rate);
    if (o.from) {
        const auto order = static_cast<std::uint8_t>(o.from->order);
        const auto row = static_cast<std::uint8_t>(o.from->row);
        music::continue_at(player, *playing.block, music::seek_to_row(*playing.block, order, row));
    }

    // The VGM loops from the frame whose tick first plays the position the song comes back to
    // until the frame whose tick plays it again, when the run gets as far as the return; the file
    // ends there. A run that starts elsewhere or follows saves has no such loop.
    const music::SongLoop& loop = facts.loop;
    const bool loops = frames >= loop.return_frame && !o.from && !o.watch;

    std::optional<SourceWatch> watch;
    if (o.watch) {
        watch.emplace(o.module, std::move(text), err);
        watch->lint(playing.source);
    }
    std::optional<PlayingTune> next;
    ProgressLine status(o.headless || window ? nullptr : err);

    std::uint64_t played = 0;
    for (std::uint64_t f = 0; f < frames && !stop.requested(); ++f, played = f) {
        try {
            platform::wait_retrace(ports.vga);
        } catch (const platform::QuitRequested&) {
            break; // the view's window was closed
        }
        const std::uint32_t frame = realtime ? realtime->frame() : headless_vga.frame();
        if (audio && loops && f + 1 == loop.loop_frame) audio->mark_loop_at_frame(frame);
        if (audio && loops && f + 1 == loop.return_frame) audio->mark_loop_end_at_frame(frame);
        if (watch) {
            if (std::optional<ModuleSource> saved = watch->poll())
                next = bind_playing(std::move(*saved));
            // A new version takes over on the tick that plays the next row, so the row in
            // progress keeps its length.
            if (next && playing.block->state.ticks_left == 1) {
                const music::TickRatePair next_rate = chosen_rate(o, next->source);
                continue_with(player, playing, std::move(*next), next_rate);
                next.reset();
                const music::PlayerState& at = playing.block->state;
                watch->say("musicdisk: " + playing.source.name + ": new version, from order " +
                           std::to_string(at.order_index) + " row " + std::to_string(at.row_index) +
                           "\n");
                watch->lint(playing.source);
            }
        }
        music::player_clock_frame(player);
        if (f % STATUS_FRAMES == 0) {
            char line[120];
            tune_status_text(line, *playing.block,
                             static_cast<double>(f + 1) / platform::FRAMES_PER_SECOND);
            status.show(line);
        }
        if (window)
            draw_tune_view(gfx::ImageView(realtime->vga().screen(), gfx::IMAGE_BYTES),
                           *playing.block, player.level_meters);
    }
    status.clear();
    if (watch) watch->finish_lint();
    if (audio) audio->end_of_run_writes();
    music::player_stop(player);
    // The last frame's samples are rendered when the next retrace begins: let it begin, so the
    // files hold whole frames (the stop's writes included).
    const std::uint32_t last_frame = realtime ? realtime->frame() : headless_vga.frame();
    chip.retrace_begins(last_frame + 1, headless_vga.video()); // the chip reads no picture
    outputs.finish();
    if (!stop.requested()) return 0;
    if ((o.frame_limit_given || o.seconds) && played < frames) {
        std::fprintf(err, "musicdisk: %s: stopped by %s after %.2f s of %.2f s\n",
                     playing.source.name.c_str(), signal_name(stop.signal()),
                     static_cast<double>(played) / platform::FRAMES_PER_SECOND,
                     static_cast<double>(frames) / platform::FRAMES_PER_SECOND);
    }
    return stopped_status(stop.signal());
}

} // namespace md::app
