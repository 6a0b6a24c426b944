// Where the picture goes in windows of many sizes, and the sharp scaling factors.
#include "gfx/picture_layout.h"

#include <gtest/gtest.h>

namespace md::gfx {
namespace {

TEST(WindowLayout, WholeMultiplesOf320x240CentredWithBars) {
    struct Case {
        int w, h;
        PictureRect rect;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},        // the default window, filled
        {1920, 1080, {320, 60, 1280, 960}},  // 4x, bars on all sides
        {1000, 1000, {20, 140, 960, 720}},   // 3x in a square window
        {639, 480, {159, 120, 320, 240}},    // one pixel short of 2x: 1x
        {2560, 1600, {320, 80, 1920, 1440}}, // 6x
        {320, 240, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_rect(c.w, c.h), c.rect) << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, SmallerThan320x240KeepsTheShape) {
    EXPECT_EQ(picture_rect(160, 240), (PictureRect{0, 60, 160, 120}));
    EXPECT_EQ(picture_rect(300, 100), (PictureRect{83, 0, 133, 100}));
    EXPECT_EQ(picture_rect(0, 0), (PictureRect{0, 0, 1, 1})) << "a minimised window";
}

TEST(WindowLayout, SharpScalingEnlargesByTheLeastWholeFactorsThatReachTheRectangle) {
    EXPECT_EQ(sharp_prescale({0, 0, 960, 720}), (Prescale{3, 4})) << "720 lines: 200 x 4 first";
    EXPECT_EQ(sharp_prescale({0, 0, 1600, 1200}), (Prescale{5, 6})) << "5x: exact, nothing blends";
    EXPECT_EQ(sharp_prescale({0, 0, 320, 240}), (Prescale{1, 2}));
    EXPECT_EQ(sharp_prescale({0, 0, 160, 120}), (Prescale{1, 1}));
}

} // namespace
} // namespace md::gfx
