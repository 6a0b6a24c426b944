// The banner's drop and bounces, frame by frame.
#include "show/intro.h"

#include "show_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace md::show {
namespace {

TEST(DropBanner, FallsBouncesAndComesToRestOnRow12) {
    test::ShowFixture f;
    Show& show = *f.show;
    show.menu_picture = f.storage.menu_picture;
    show.back_buffer = show.menu_picture;

    std::vector<int> bounce_frames, rebound_speeds;
    std::vector<int> rows(458);
    for (int drop = 1; drop <= 457; ++drop) {
        const std::int32_t before = show.state.banner_speed;
        drop_banner_step(show);
        rows[drop] = static_cast<int>(show.state.banner_position / 256) - 187;
        const bool bounce = before + 47 > 0 && show.state.banner_speed < 0;
        if (bounce && drop <= 281) {
            bounce_frames.push_back(drop);
            rebound_speeds.push_back(-show.state.banner_speed);
        }
        // At rest every frame bounces by a few units and the position stays on the floor.
        if (drop >= 287) {
            EXPECT_TRUE(bounce) << drop;
            EXPECT_EQ(show.state.banner_position, 51000u) << drop;
        }
        if (drop == 1) {
            EXPECT_EQ(rows[1], -187);
            EXPECT_LE(show.state.banner_rect.height, 0);
        }
        if (drop == 10) {
            EXPECT_EQ(rows[10], -177);
            EXPECT_EQ(show.state.banner_rect.height, 2);
        }
        if (drop == 47) {
            EXPECT_EQ(show.state.banner_position, 51000u);
        }
        ASSERT_LE(show.state.banner_position, 51000u);
    }
    EXPECT_EQ(bounce_frames, (std::vector<int>{47, 117, 169, 207, 234, 253, 266, 275, 281}));
    EXPECT_EQ(rebound_speeds, (std::vector<int>{1656, 1225, 914, 654, 461, 324, 215, 156, 94}));
    EXPECT_EQ(rows[127], -26);
    for (int drop = 281; drop <= 457; ++drop) EXPECT_EQ(rows[drop], 12) << drop;

    // At rest the back buffer holds the banner on rows 12..190 of columns 5..11 and the clean
    // picture everywhere else.
    const gfx::Sprite& banner = show.banner_sprite;
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            std::uint8_t want = show.menu_picture[gfx::image_offset(x, y)];
            if (x >= 5 && x <= 11 && y >= 12 && y <= 190) {
                const std::uint8_t s = banner.pixels[(y - 12) * 7 + (x - 5)];
                if (s != 0) want = s;
            }
            ASSERT_EQ(show.back_buffer[gfx::image_offset(x, y)], want) << x << "," << y;
        }
    }
    // The Screen shows the previous step's drawing: also at rest by now.
    EXPECT_EQ(0, std::memcmp(f.vga.video.screen.data(), show.back_buffer.data(), gfx::IMAGE_BYTES));
}

TEST(DropBanner, TheHighestReboundStaysAboveZero) {
    test::ShowFixture f;
    Show& show = *f.show;
    std::uint32_t lowest_after_first_bounce = 51000;
    for (int drop = 1; drop <= 116; ++drop) {
        drop_banner_step(show);
        if (drop > 47)
            lowest_after_first_bounce =
                std::min(lowest_after_first_bounce, show.state.banner_position);
    }
    EXPECT_EQ(lowest_after_first_bounce, 22650u); // y -99
}

} // namespace
} // namespace md::show
