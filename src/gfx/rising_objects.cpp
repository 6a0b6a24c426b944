// Start, motion with respawn, restore and draw of the rising sprites.
#include "gfx/rising_objects.h"

#include "gfx/fixed_point.h"

namespace md::gfx {

namespace {
// Objects are numbered layer by layer, so 0..2 belong to layer 0 and 9..11 to layer 3; object 7 is
// layer 2, slot 1.
int layer_of(int object) {
    return object / RISING_PER_LAYER;
}
int slot_of(int object) {
    return object % RISING_PER_LAYER;
}
} // namespace

void init_rising_objects(RisingState& rising,
                         std::span<const std::uint16_t, RANDOM_X_COUNT> random_x) {
    for (int i = 0; i < RISING_OBJECT_COUNT; ++i) {
        rising.objects[i].x = random_x[i];
        // Slots 0, 1 and 2 start at 16640, 20480 and 24320 (rows 260, 320 and 380), so a layer's
        // sprites enter one after another; the largest still fits the 16-bit y.
        rising.objects[i].y =
            static_cast<std::int16_t>(RISE_START_BASE + RISE_START_SPACING * (slot_of(i) + 1));
        rising.rects[i] = SavedRect{};
    }
    rising.rise_index = RISING_OBJECT_COUNT;
}

void restore_rising_objects(const RisingState& rising, ImageView back_buffer,
                            ConstImageView menu_picture) {
    // Has to run before draw_rising_objects overwrites the rectangles, or the old pixels stay
    // behind.
    for (const SavedRect& rect : rising.rects) restore_rect(back_buffer, menu_picture, rect);
}

void move_rising_objects(RisingState& rising,
                         std::span<const std::uint16_t, RANDOM_X_COUNT> random_x) {
    for (int i = 0; i < RISING_OBJECT_COUNT; ++i) {
        RisingObject& o = rising.objects[i];
        o.y = static_cast<std::int16_t>(o.y - RISE_SPEEDS[layer_of(i)]);
        if (o.y < RISE_TOP_LIMIT) {
            // The 16-bit index wraps at 65,536, a multiple of 1,024, so the columns continue in
            // sequence across the wrap.
            o.x = random_x[rising.rise_index % RANDOM_X_COUNT];
            ++rising.rise_index;
            o.y = RISE_RESPAWN_Y;
        }
    }
}

void draw_rising_objects(RisingState& rising, ImageView back_buffer, const RisingSprites& sprites) {
    for (int i = 0; i < RISING_OBJECT_COUNT; ++i) {
        // Drawing records a rectangle even for a sprite still below the screen; its height is then
        // 0 or less and the next restore skips it.
        const RisingObject& o = rising.objects[i];
        draw_sprite(back_buffer, sprites[layer_of(i)], static_cast<std::int16_t>(o.x),
                    static_cast<std::int16_t>(o.y >> RISE_SHIFT), DRAW_OVER_BACKGROUND,
                    rising.rects[i]);
    }
}

} // namespace md::gfx
