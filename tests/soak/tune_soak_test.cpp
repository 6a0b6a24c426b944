// Each built-in tune played on its own at its tick rate for MUSICDISK_SOAK_FRAMES frames (short
// by default), its play position checked against its module after every frame.
#include "play_position.h"
#include "soak_length.h"

#include "music/player_clock.h"
#include "music/player_start.h"
#include "platform/opl_register_file.h"
#include "show/builtin_content.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace md::soak {
namespace {

constexpr std::uint32_t SHORT_TUNE_FRAMES = 20000; // the CI length, about 4.8 minutes of music

class TuneSoak : public ::testing::TestWithParam<int> {};

TEST_P(TuneSoak, PlaysItsLengthWithEveryPositionInsideItsModule) {
    const int tune = GetParam();
    const show::ShowContent& content = show::builtin_show_content();
    const std::uint32_t frames = soak_frames(SHORT_TUNE_FRAMES);
    ASSERT_GT(frames, 0u) << "MUSICDISK_SOAK_FRAMES must be a positive whole number";
    auto block = std::make_unique<music::TuneBlock>();
    if (content.tune_modules[tune].empty())
        GTEST_SKIP() << "tune " << tune + 1 << " has no module yet";
    ASSERT_TRUE(music::bind_tune(*block, content.tune_modules[tune]).ok);
    const TrackMap tracks = map_tracks(block->module);

    platform::OplRegisterFile opl;
    music::Player player{&opl};
    music::start_tune(player, *block, content.tick_rate_pairs[tune]);

    std::set<std::pair<int, int>> positions; // (order, row) pairs the tune passed through
    for (std::uint32_t f = 1; f <= frames; ++f) {
        music::player_clock_frame(player);
        const std::string fault = check_play_position(*block, tracks);
        ASSERT_TRUE(fault.empty()) << "frame " << f << ": " << fault;
        for (std::size_t ch = 0; ch < music::CHANNEL_COUNT; ++ch)
            ASSERT_LE(player.level_meters[ch], 15) << "frame " << f << ", channel " << ch;
        const music::PlayerState& s = block->state;
        positions.insert({s.order_index, s.row_index});
    }
    // The checks saw the tune move: many rows, over more than one order entry.
    EXPECT_GT(positions.size(), 64u);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, TuneSoak, ::testing::Range(0, res::TUNE_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Tune" + std::to_string(info.param + 1);
                         });

} // namespace
} // namespace md::soak
