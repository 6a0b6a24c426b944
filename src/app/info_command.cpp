/*
 * Prints a checked module's facts, one per line. Loading and validation come first, and a failure
 * there ends the command before anything is printed on `out`. The facts are worked out at the
 * chosen tick rate pair.
 */
#include "app/info_command.h"

#include "app/module_source.h"
#include "music/module_info.h"
#include "platform/vga_port.h"

#include <string>
#include <vector>

namespace md::app {
namespace {

std::string number_list(const std::vector<int>& numbers) {
    if (numbers.empty()) return "none";
    std::string out;
    for (int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

double seconds(std::uint64_t frames) {
    return static_cast<double>(frames) / platform::FRAMES_PER_SECOND;
}

} // namespace

int run_info_command(const Options& o, std::FILE* out, std::FILE* err) {
    const std::optional<ModuleSource> src = load_command_module(o, err);
    if (!src) return 1;
    const music::TickRatePair rate = chosen_rate(o, *src);
    const music::ModuleFacts f = music::module_facts(src->module, rate);
    std::fprintf(out, "title: %s\n", f.title.c_str());
    std::fprintf(out, "author: %s\n", f.author.c_str());
    std::fprintf(out, "song length: %zu\n", f.song_length);
    std::fprintf(out, "patterns: %zu\n", f.patterns);
    std::fprintf(out, "tracks: %zu\n", f.tracks);
    std::fprintf(out, "instruments used: %s\n", number_list(f.instruments).c_str());
    std::fprintf(out, "effects used: %s\n", number_list(f.effects).c_str());
    std::fprintf(out, "duration: %.2f\n", f.duration_seconds);
    // The loop's start is taken as loop_frame - 1 frames into the song, so frame 1 is 0.00 s. At
    // 70 frames a second, loop_frame 141 and return_frame 841 print 10.00 s a pass, from 2.00 s.
    std::fprintf(out, "loop: %.2f s a pass, from %.2f s\n",
                 seconds(f.loop.return_frame - f.loop.loop_frame), seconds(f.loop.loop_frame - 1));
    return 0;
}

} // namespace md::app
