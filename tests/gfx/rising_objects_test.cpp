// The rising sprites: start, motion, respawn and depth order.
#include "gfx/rising_objects.h"

#include "support/gfx_content.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::gfx {
namespace {

// Runs the rising sprites over a small menu picture and checks where they start, how fast they
// climb, when they return to the bottom and which one stays in front. Positions are kept in
// sixty-fourths of a row. The shared fixture sets up twelve objects, three to each of four layers,
// before each test. Some tests play whole frames, while others place single objects by hand and
// call only the move or the draw. The rectangles a draw leaves in the state tell the next restore
// what to put back from the clean picture.
class RisingTest : public testing::Test {
  protected:
    // Gives columns 15 to 224, so even the 22-pixel sprite ends by column 245. Neighbouring
    // entries differ, which lets a test tell which entry a respawn used.
    std::array<std::uint16_t, RANDOM_X_COUNT> random_x = [] {
        std::array<std::uint16_t, RANDOM_X_COUNT> xs;
        for (std::size_t i = 0; i < xs.size(); ++i)
            xs[i] = static_cast<std::uint16_t>(15 + (i * 37) % 210);
        return xs;
    }();
    std::vector<std::uint8_t> layer_bytes[4] = {
        test::make_solid_sprite(22, 21, 140), test::make_solid_sprite(18, 17, 143),
        test::make_solid_sprite(15, 13, 146), test::make_solid_sprite(11, 10, 149)};
    // The sprites point into layer_bytes, so those vectors must be declared first and stay
    // unchanged while the sprites are in use.
    RisingSprites sprites{sprite_from_bytes(layer_bytes[0]), sprite_from_bytes(layer_bytes[1]),
                          sprite_from_bytes(layer_bytes[2]), sprite_from_bytes(layer_bytes[3])};
    Image menu = test::make_background();
    Image back = test::make_background();
    RisingState rising;

    void SetUp() override { init_rising_objects(rising, random_x); }

    // The restore must come before the draw, because drawing replaces the rectangles that say what
    // the previous frame covered. On the first frame their heights are 0 and nothing is copied.
    void menu_frame() {
        restore_rising_objects(rising, back, menu);
        move_rising_objects(rising, random_x);
        draw_rising_objects(rising, back, sprites);
    }
};

TEST_F(RisingTest, StartBelowTheScreenAtTheFirstTwelveColumns) {
    // These are rows 260, 320 and 380 times 64, one for each of a layer's three objects. Object 4
    // is the second of layer 1 and starts at 20480.
    const std::int16_t rows[3] = {16640, 20480, 24320};
    for (int i = 0; i < RISING_OBJECT_COUNT; ++i) {
        EXPECT_EQ(rising.objects[i].x, random_x[i]) << i;
        EXPECT_EQ(rising.objects[i].y, rows[i % 3]) << i;
        EXPECT_EQ(rising.rects[i].height, 0) << i;
    }
    EXPECT_EQ(rising.rise_index, 12);
}

TEST_F(RisingTest, FirstAppearanceAtRow198OnThe62ndFrame) {
    // Layer 0 climbs 64 a frame, so after 61 frames object 0 is at 16640 - 3904 = 12736, row 199,
    // just under the last drawable row. Frame 62 brings it to 12672, row 198.
    for (int frame = 1; frame <= 61; ++frame) menu_frame();
    EXPECT_EQ(back, menu);
    menu_frame();
    EXPECT_EQ(rising.objects[0].y, RISE_RESPAWN_Y);
    EXPECT_EQ(rising.rects[0].height, 1);
    EXPECT_EQ(rising.rects[0].offset, image_offset(random_x[0], 198));
    for (int i = 1; i < RISING_OBJECT_COUNT; ++i) EXPECT_LE(rising.rects[i].height, 0) << i;
    for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
        const bool on = x >= random_x[0] && x < random_x[0] + 22;
        EXPECT_EQ(back[image_offset(x, 198)], on ? 140 : menu[image_offset(x, 198)]) << x;
        EXPECT_EQ(back[image_offset(x, 199)], menu[image_offset(x, 199)]) << x;
    }
}

// The comparison is strict. The limit is row -30, by which the tallest sprite here, 21 rows, has
// left the screen. The start used up entries 0 to 11, so the first respawn reads entry 12.
TEST_F(RisingTest, RespawnsOnlyBelowTheTopLimitAtTheNextColumn) {
    rising.objects[0].y = RISE_TOP_LIMIT + 64; // one step above the limit
    move_rising_objects(rising, random_x);
    EXPECT_EQ(rising.objects[0].y, RISE_TOP_LIMIT); // at -1920: not yet
    EXPECT_EQ(rising.objects[0].x, random_x[0]);
    move_rising_objects(rising, random_x); // -1984 < -1920
    EXPECT_EQ(rising.objects[0].y, RISE_RESPAWN_Y);
    EXPECT_EQ(rising.objects[0].x, random_x[12]);
    EXPECT_EQ(rising.rise_index, 13);
}

TEST_F(RisingTest, RespawnColumnsWrapAfterTheLastEntry) {
    struct Case {
        std::uint16_t index_before;
        std::size_t entry_used;
        std::uint16_t index_after;
    };
    // The index runs on past the table and only the lookup wraps: 1024 reads entry 0 but becomes
    // 1025. At 65535 the 16-bit counter itself returns to 0.
    const Case cases[] = {{1023, 1023, 1024}, {1024, 0, 1025}, {65535, 1023, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index_before);
        init_rising_objects(rising, random_x);
        rising.rise_index = c.index_before;
        rising.objects[3].y = RISE_TOP_LIMIT; // layer 1: one step takes it below the limit
        move_rising_objects(rising, random_x);
        EXPECT_EQ(rising.objects[3].x, random_x[c.entry_used]);
        EXPECT_EQ(rising.rise_index, c.index_after);
    }
}

TEST_F(RisingTest, OneCycleLastsAsLongAsItsLayersSpeedGives) {
    // The way from 12672 to -1920 is 14592. Layer 1 moves 48 a frame, reaches the limit after 304
    // frames and respawns on the 305th; the other layers move 64, 32 and 16.
    const int frames[RISING_LAYERS] = {229, 305, 457, 913};
    for (int layer = 0; layer < RISING_LAYERS; ++layer) {
        init_rising_objects(rising, random_x);
        const int object = layer * 3;
        rising.objects[object].y = RISE_RESPAWN_Y;
        const std::uint16_t start_index = rising.rise_index;
        int count = 0;
        do {
            move_rising_objects(rising, random_x);
            ++count;
        } while (rising.objects[object].y != RISE_RESPAWN_Y && count < 2000);
        EXPECT_EQ(count, frames[layer]) << layer;
        EXPECT_GT(rising.rise_index, start_index);
    }
}

TEST_F(RisingTest, RowIsTheFloorOfTheSixtyFourths) {
    // Plain integer division would turn -1 / 64 into row 0 and draw all 21 rows; rounding down
    // gives row -1 and 20 rows.
    rising.objects[0] = {100, -1};  // row -1: the first sprite row is skipped
    rising.objects[1] = {150, 63};  // row 0
    rising.objects[2] = {200, -64}; // row -1
    draw_rising_objects(rising, back, sprites);
    EXPECT_EQ(rising.rects[0].height, 20);
    EXPECT_EQ(rising.rects[0].offset, 100);
    EXPECT_EQ(rising.rects[1].height, 21);
    EXPECT_EQ(rising.rects[2].height, 20);
}

TEST_F(RisingTest, FirstDrawnKeepsTheOverlapAndForegroundStaysInFront) {
    menu[image_offset(60, 60)] = 20; // a foreground pixel of the clean picture
    back = menu;
    rising.objects[0] = {50, 50 * 64}; // layer 0, columns 50..71, rows 50..70
    rising.objects[3] = {60, 55 * 64}; // layer 1, columns 60..77, rows 55..71
    draw_rising_objects(rising, back, sprites);
    EXPECT_EQ(back[image_offset(65, 60)], 140); // overlap: layer 0
    EXPECT_EQ(back[image_offset(75, 60)], 143); // layer 1 alone
    EXPECT_EQ(back[image_offset(65, 71)], 143); // below layer 0
    EXPECT_EQ(back[image_offset(60, 60)], 20);  // the foreground shows

    restore_rising_objects(rising, back, menu);
    EXPECT_EQ(back, menu);
}

} // namespace
} // namespace md::gfx
