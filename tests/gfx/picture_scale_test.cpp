// Scaling the frame on the CPU: whole enlargements copy pixels exactly, the sharp 3x keeps every
// pixel one size with blended seams only, and the smooth filter blends neighbours.
#include "gfx/picture_scale.h"
#include "platform/vga_port.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace md::gfx {
namespace {

// A frame where every pixel has a colour of its own: red = x / 2, green = y, blue = x & 1.
std::vector<std::uint32_t> numbered_frame() {
    std::vector<std::uint32_t> f(platform::SCREEN_BYTES);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            f[static_cast<std::size_t>(y * platform::SCREEN_WIDTH + x)] =
                0xFF000000u | std::uint32_t(x / 2) << 16 | std::uint32_t(y) << 8 | (x & 1);
        }
    }
    return f;
}

std::vector<std::uint32_t> scaled(const std::vector<std::uint32_t>& frame, int w, int h,
                                  Prescale p) {
    FrameScaler s;
    fit_scaler(s, w, h, p);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h));
    scale_frame(s, frame.data(), out.data(), w);
    return out;
}

TEST(WindowScale, AWholeEnlargementCopiesEachPixelIntoItsBlock) {
    const auto frame = numbered_frame();
    const auto out = scaled(frame, 1600, 1200, {5, 6}); // 5x of 320x240: 6 lines per frame line
    int wrong = 0;
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) {
            if (out[static_cast<std::size_t>(y * 1600 + x)] !=
                frame[static_cast<std::size_t>((y / 6) * platform::SCREEN_WIDTH + x / 5)]) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WindowScale, SharpThreeTimesKeepsColumnsExactAndBlendsOnlyTheSeamsBetweenLines) {
    // Red numbers the column pair, blue the line; green alternates 0 and 255 by line, so a row
    // mixed from two lines shows a green in between.
    std::vector<std::uint32_t> frame(platform::SCREEN_BYTES);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            frame[static_cast<std::size_t>(y * platform::SCREEN_WIDTH + x)] =
                0xFF000000u | std::uint32_t(x / 2) << 16 | std::uint32_t(y & 1) * 0xFF00 |
                std::uint32_t(y);
        }
    }
    const auto out = scaled(frame, 960, 720, {3, 4});
    std::vector<int> pure_rows(platform::SCREEN_HEIGHT, 0);
    int blended = 0;
    bool previous_blended = false;
    for (int y = 0; y < 720; ++y) {
        const std::uint32_t* row = &out[static_cast<std::size_t>(y * 960)];
        for (int x = 0; x < 960; ++x) {
            ASSERT_EQ(row[x] >> 16, 0xFF00u | std::uint32_t(x / 6)) << "columns exact " << x;
            ASSERT_EQ(row[x] & 0xFFFF, row[0] & 0xFFFF) << "one mix across the row " << y;
        }
        const std::uint32_t green = (row[0] >> 8) & 0xFF, line = row[0] & 0xFF;
        if (green == 0 || green == 255) {
            EXPECT_EQ(green == 255, (line & 1) == 1) << y;
            EXPECT_EQ(line, static_cast<std::uint32_t>((y + 0.5) * 200 / 720))
                << "the line under the row's centre " << y;
            ++pure_rows[line];
            previous_blended = false;
        } else {
            EXPECT_FALSE(previous_blended) << "two blended rows in a row at " << y;
            previous_blended = true;
            ++blended;
        }
    }
    EXPECT_LT(blended, platform::SCREEN_HEIGHT);
    for (int line = 0; line < platform::SCREEN_HEIGHT; ++line) {
        EXPECT_GE(pure_rows[line], 2) << "every line keeps at least two pure rows: " << line;
    }
}

TEST(WindowScale, SeamRowsAreAWeightedMixOfTheTwoLines) {
    // Black above white from line 101, whose top edge falls inside output row 363: that row lies
    // strictly between, and rows only get lighter downwards.
    std::vector<std::uint32_t> frame(platform::SCREEN_BYTES, 0xFF000000u);
    for (std::size_t i = 101 * platform::SCREEN_WIDTH; i < platform::SCREEN_BYTES; ++i)
        frame[i] = 0xFFFFFFFFu;
    const auto out = scaled(frame, 960, 720, {3, 4});
    std::set<std::uint32_t> greys;
    std::uint32_t previous = 0;
    for (int y = 0; y < 720; ++y) {
        const std::uint32_t grey = out[static_cast<std::size_t>(y * 960 + 500)] & 0xFF;
        EXPECT_GE(grey, previous) << y;
        previous = grey;
        greys.insert(grey);
        const std::uint32_t p = out[static_cast<std::size_t>(y * 960)];
        EXPECT_EQ(p, 0xFF000000u | grey << 16 | grey << 8 | grey) << "channels mixed alike";
    }
    EXPECT_EQ(greys.size(), 3u) << "black, white and the one seam between them";
}

TEST(WindowScale, SmoothFilteringBlendsNeighboursEverywhere) {
    const auto frame = numbered_frame();
    const auto out = scaled(frame, 960, 720, {1, 1});
    // Along a row the red channel (x / 2) rises by small steps, never jumping a whole pixel's
    // worth of blue: blue (x & 1) alternates 0 and 1 and so blends to fractions, i.e. 0.
    std::set<std::uint32_t> blues;
    for (int x = 1; x < 960; ++x) {
        const std::uint32_t a = (out[static_cast<std::size_t>(360 * 960 + x - 1)] >> 16) & 0xFF;
        const std::uint32_t b = (out[static_cast<std::size_t>(360 * 960 + x)] >> 16) & 0xFF;
        EXPECT_LE(b - a, 1u) << x;
        blues.insert(out[static_cast<std::size_t>(360 * 960 + x)] & 0xFF);
    }
    EXPECT_EQ(blues, (std::set<std::uint32_t>{0, 1})) << "no pixel is a copy everywhere";
}

TEST(WindowScale, RefittingToTheSameSizeKeepsTheTables) {
    FrameScaler s;
    fit_scaler(s, 960, 720, {3, 4});
    const ScaleTap* columns = s.columns.data();
    fit_scaler(s, 960, 720, {3, 4});
    EXPECT_EQ(s.columns.data(), columns) << "no allocation while the size stays";
    fit_scaler(s, 640, 480, {2, 3});
    EXPECT_EQ(s.columns.size(), 640u);
    EXPECT_EQ(s.rows.size(), 480u);
}

} // namespace
} // namespace md::gfx
