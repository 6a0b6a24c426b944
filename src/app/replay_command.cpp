#include "app/replay_command.h"

#include "app/desktop_link.h"
#include "app/file_read.h"
#include "app/stop_request.h"
#include "chip/trace_replay.h"
#include "music/voice_driver.h"
#include "outputs/audio_outputs.h"
#include "outputs/output_error.h"
#include "platform/keyboard_port.h"
#include "platform/vga_port.h"
#include "realtime/realtime_output.h"

#include <optional>
#include <sstream>

namespace md::app {
namespace {

// The program's own bus timing: each write as the voice driver makes it, with its delay reads.
void put_bus_writes(chip::ChipBus& bus, const chip::TraceFrame& frame) {
    for (const chip::TraceWrite& w : frame.writes) music::opl_write(bus, w.reg, w.value);
}

// In real time: each frame's writes when its retrace comes, until the last frame has played or
// a signal stops the run.
void play_in_real_time(chip::ChipBus& chip, realtime::RealtimeOutput& output,
                       const chip::Trace& trace, chip::FrameWriter put, const StopRequest& stop) {
    std::size_t next = 0;
    while (!stop.requested()) {
        platform::wait_retrace(output.vga());
        const std::uint32_t frame = output.frame();
        if (frame > trace.last_frame) break;
        if (next < trace.frames.size() && trace.frames[next].number == frame)
            put(chip, trace.frames[next++]);
    }
}

} // namespace

int run_replay_command(const Options& o, std::FILE* err) {
    std::string error;
    const std::optional<std::string> text =
        read_bounded_file(o.replay_trace, MAX_TRACE_BYTES, error);
    if (!text) {
        std::fprintf(err, "musicdisk: %s\n", error.c_str());
        return 1;
    }
    std::istringstream in(*text);
    const chip::TraceParse parsed = chip::parse_trace(in);
    if (!parsed.error.empty()) {
        std::fprintf(err, "musicdisk: %s: %s\n", o.replay_trace.c_str(), parsed.error.c_str());
        return 1;
    }
    const chip::FrameWriter put = o.replay_bus ? put_bus_writes : chip::put_reference_writes;
    chip::ChipBus chip;

    if (!o.wav_file.empty()) {
        // A file that fails throws OutputError, which main reports.
        outputs::AudioOutputs audio(audio_files(o, o.replay_trace, ""), chip);
        chip::replay_trace(chip, parsed.trace, put);
        audio.finish();
        return 0;
    }

    const desktop::Desktop* desktop = find_desktop("playing in real time", err);
    if (!desktop) return 1;
    realtime::RealtimeOutput output(open_sound_or_warn(*desktop, err));
    output.attach(chip);
    output.play(chip);
    const StopRequest stop;
    play_in_real_time(chip, output, parsed.trace, put, stop);
    chip.finish();
    return stop.requested() ? stopped_status(stop.signal()) : 0;
}

} // namespace md::app
