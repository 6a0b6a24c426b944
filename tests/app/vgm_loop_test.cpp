// The tune command's VGM file read back: for every built-in tune the loop is one pass of the song
// (from the frame that first plays the returning position to the frame that plays it again), the
// stream ends there whatever the run's length, and at the seam the registers hold what they held
// at the loop's start. A run too short to reach the return has no loop and ends in the reset.
#include "app/module_source.h"
#include "app/options.h"
#include "app/tune_command.h"
#include "chip/chip_bus.h"
#include "music/module_info.h"
#include "outputs/vgm_writer.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace md::app {
namespace {

using Registers = std::array<std::uint8_t, 256>;

std::vector<unsigned char> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// The file played as a player does: the registers at the first wait after the loop offset on the
// first pass, at the end of the data, and at that wait on the second pass (the seam; the writes
// before it are the restoring ones and the loop's own first writes).
struct Played {
    std::uint64_t total = 0, loop_samples = 0;
    bool looped = false;
    Registers at_loop{}, at_end{}, at_seam{};
    std::uint8_t last_reg = 0, last_value = 0;
};

Played play(const std::vector<unsigned char>& b) {
    Played p;
    const std::size_t start = 0x34 + u32(b, 0x34);
    const std::size_t loop = u32(b, 0x1C) == 0 ? 0 : 0x1C + u32(b, 0x1C);
    p.looped = loop != 0;
    p.loop_samples = u32(b, 0x20);
    Registers r{};
    // Runs from `pos` until the end command, or (stop_at_wait) until the first wait.
    auto run = [&](std::size_t pos, bool stop_at_wait) {
        bool loop_entered = false;
        for (;;) {
            if (pos == loop && !stop_at_wait) loop_entered = true;
            const unsigned char c = b.at(pos);
            if (c == 0x5A) {
                r[b.at(pos + 1)] = b.at(pos + 2);
                p.last_reg = b[pos + 1], p.last_value = b[pos + 2];
                pos += 3;
                continue;
            }
            if (c == 0x66 || stop_at_wait) return;
            if (loop_entered) p.at_loop = r, loop_entered = false;
            if (c == 0x61) {
                p.total += b[pos + 1] | b[pos + 2] << 8;
                pos += 3;
            } else if (c == 0x62 || c == 0x63) {
                p.total += c == 0x62 ? 735 : 882;
                pos += 1;
            } else if (c >= 0x70 && c <= 0x7F) {
                p.total += c - 0x6F;
                pos += 1;
            } else {
                ADD_FAILURE() << "unexpected command " << int(c) << " at " << pos;
                return;
            }
        }
    };
    run(start, false);
    p.at_end = r;
    if (p.looped) {
        run(loop, true);
        p.at_seam = r;
    }
    return p;
}

Played run_tune(int tune, const std::string& seconds) {
    const std::string path = test::temp_path("tune" + std::to_string(tune) + ".vgm");
    const ParsedCommandLine cl = parse_command_line(
        {"tune", std::to_string(tune), "--headless", "--seconds", seconds, "--vgm", path});
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(run_tune_command(cl.options, stderr), 0);
    const auto bytes = slurp(path);
    std::filesystem::remove(path);
    EXPECT_GT(bytes.size(), 0x80u);
    return play(bytes);
}

TEST(TuneVgm, EveryTuneLoopsOnePassAndEachPassStartsFromTheFirstPassState) {
    for (int tune = 1; tune <= 9; ++tune) {
        SCOPED_TRACE("tune " + std::to_string(tune));
        std::string error;
        const auto src = load_module_source(std::to_string(tune), error);
        ASSERT_TRUE(src) << error;
        const music::SongLoop loop = music::song_loop(src->module, src->rate);
        const std::uint64_t loop_start =
            outputs::vgm_samples(chip::frame_start_sample(loop.loop_frame));
        const std::uint64_t loop_end =
            outputs::vgm_samples(chip::frame_start_sample(loop.return_frame));
        // Far longer than any tune's return: the file still ends where the song comes back.
        const Played p = run_tune(tune, "900");
        ASSERT_TRUE(p.looped);
        EXPECT_EQ(p.loop_samples, loop_end - loop_start);
        EXPECT_EQ(p.total, loop_end);
        for (int r = 0; r < 256; ++r) {
            if (r >= 0x02 && r <= 0x04) continue; // the timers make no sound
            EXPECT_EQ(int(p.at_seam[r]), int(p.at_loop[r])) << "register " << std::hex << r;
        }
        // The closing reset is the last thing in the file, after the loop's last wait.
        EXPECT_EQ(p.at_end[0xB0] & 0x20, 0) << "key off at the end";
    }
}

TEST(TuneVgm, ARunShorterThanOnePassHasNoLoopAndEndsInTheReset) {
    const Played p = run_tune(1, "3");
    EXPECT_FALSE(p.looped);
    EXPECT_EQ(p.total, outputs::vgm_samples(chip::frame_start_sample(3 * 70 + 1)));
    EXPECT_EQ(p.last_reg, 0x01);
    EXPECT_EQ(p.last_value, 0x20);
}

} // namespace
} // namespace md::app
