// The level bars: restore of BAR_AREA and the strokes per level.
#include "gfx/level_bars.h"

#include "support/gfx_content.h"

#include <gtest/gtest.h>

#include <map>

namespace md::gfx {
namespace {

// Per level: the highest bar stroke row and the lowest reflection stroke row (0: none).
struct Strokes {
    int level;
    int top_bar_row;
    int bottom_reflection_row;
};
// From level 2 on, each even level and the odd one after it look alike. The bar rises two rows for
// every two levels, while the reflection starts at level 4 and grows two rows for every four.
constexpr Strokes STROKES[] = {
    {0, 0, 0},      {1, 0, 0},      {2, 187, 0},    {3, 187, 0},    {4, 185, 187},  {5, 185, 187},
    {6, 183, 187},  {7, 183, 187},  {8, 181, 189},  {9, 181, 189},  {10, 179, 189}, {11, 179, 189},
    {12, 177, 191}, {13, 177, 191}, {14, 175, 191}, {15, 175, 191},
};

// Row -> colour of the strokes expected in a bar's four columns.
std::map<int, std::uint8_t> expected_strokes(const Strokes& s) {
    std::map<int, std::uint8_t> rows;
    // Row 0 stands for no strokes, so it must be skipped; the loop would otherwise fill every even
    // row from the top of the screen.
    if (s.top_bar_row != 0)
        for (int r = s.top_bar_row; r <= 187; r += 2) rows[r] = 128;
    // Level 8 has bar strokes in rows 181 to 187, all 128, and reflection strokes 128 in row 187
    // and 130 in row 189. Both loops set row 187, to the same colour, so their order does not
    // matter.
    if (s.bottom_reflection_row != 0)
        for (int r = 187; r <= s.bottom_reflection_row; r += 2)
            rows[r] = static_cast<std::uint8_t>(128 + (r - 187));
    return rows;
}

TEST(LevelBars, StrokesForEveryLevelInEveryChannel) {
    const Image menu = test::make_background();
    for (int channel = 0; channel < LEVEL_CHANNELS; ++channel) {
        for (const Strokes& s : STROKES) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << " level " << s.level);
            Image back = menu;
            std::array<std::uint8_t, LEVEL_CHANNELS> levels{};
            // Only one channel is raised at a time, so a stroke drawn in a neighbour's bar shows
            // up as a wrong pixel.
            levels[channel] = static_cast<std::uint8_t>(s.level);
            draw_level_bars(back, menu, levels);
            const std::map<int, std::uint8_t> rows = expected_strokes(s);
            // Bars are four columns wide with a one-column gap: channel 0 covers 249 to 252 and
            // channel 8 covers 289 to 292.
            const int x0 = 249 + 5 * channel;
            for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
                for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
                    const auto stroke = rows.find(y);
                    const bool in_bar = x >= x0 && x < x0 + 4 && stroke != rows.end();
                    // Each pixel of the screen is compared, so the gaps between strokes must show
                    // the menu picture and nothing outside the bar may change.
                    ASSERT_EQ(back[image_offset(x, y)],
                              in_bar ? stroke->second : menu[image_offset(x, y)])
                        << x << "," << y;
                }
            }
        }
    }
}

TEST(LevelBars, RestoresTheBarAreaAndNothingOutsideIt) {
    const Image menu = test::make_background();
    Image back;
    back.fill(222); // last frame's drawing everywhere
    // With all levels at 0 no stroke is drawn, so the restored area is the only change to the
    // picture.
    std::array<std::uint8_t, LEVEL_CHANNELS> levels{};
    draw_level_bars(back, menu, levels);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            // The area runs from the first column of channel 0 to the last column of channel 8,
            // and from row 123 to the bottom of the screen.
            const bool area = x >= 249 && x <= 292 && y >= 123;
            ASSERT_EQ(back[image_offset(x, y)], area ? menu[image_offset(x, y)] : 222)
                << x << "," << y;
        }
    }
}

TEST(LevelBars, ChannelEightUsesTheLastColumnsOfTheArea) {
    const Image menu = test::make_background();
    Image back = menu;
    std::array<std::uint8_t, LEVEL_CHANNELS> levels{};
    levels[8] = 15;
    draw_level_bars(back, menu, levels);
    // Row 175 holds the top stroke of level 15. Columns 288 and 293 are tested as well, to catch a
    // bar that is shifted or too wide.
    for (int x = 288; x <= 293; ++x)
        EXPECT_EQ(back[image_offset(x, 175)] == 128, x >= 289 && x <= 292) << x;
}

TEST(LevelBars, ALevelAboveFifteenDrawsAsFifteen) {
    const Image menu = test::make_background();
    Image high = menu, fifteen = menu;
    std::array<std::uint8_t, LEVEL_CHANNELS> levels{};
    // 255 is the largest value the byte can hold. Drawn without a limit it would give a taller bar
    // than 15 does, and the pictures would differ.
    levels[4] = 255;
    draw_level_bars(high, menu, levels);
    levels[4] = 15;
    draw_level_bars(fifteen, menu, levels);
    EXPECT_EQ(high, fifteen);
}

} // namespace
} // namespace md::gfx
