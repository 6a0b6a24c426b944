// The twelve rising sprites: four layers of three drifting up behind the foreground in 1/64
// pixel steps and respawning at the bottom at the next RANDOM_X column once above row -30.
// Drawn with threshold 16, so they show over the background colours only.
#pragma once

#include "gfx/image.h"
#include "gfx/sprite.h"

#include <array>
#include <cstdint>
#include <span>

namespace md::gfx {

inline constexpr int RISING_OBJECT_COUNT = 12;
inline constexpr int RISING_LAYERS = 4;
inline constexpr int RISING_PER_LAYER = 3;
inline constexpr std::size_t RANDOM_X_COUNT = 1024;

inline constexpr std::int16_t RISE_RESPAWN_Y = 12672; // row 198, in 1/64 pixel
inline constexpr std::int16_t RISE_TOP_LIMIT = -1920; // row -30, in 1/64 pixel
// Speed of each layer in 1/64 pixel per frame: 1, 0.75, 0.5 and 0.25 pixels.
inline constexpr std::array<std::int16_t, RISING_LAYERS> RISE_SPEEDS = {64, 48, 32, 16};
// Start rows (1/64 pixel) below the screen: 12800 + 3840 x (slot + 1).
inline constexpr std::int16_t RISE_START_BASE = 12800;
inline constexpr std::int16_t RISE_START_SPACING = 3840;

struct RisingObject {
    std::uint16_t x = 0; // left column, an entry of RANDOM_X
    std::int16_t y = 0;  // top row in 1/64 pixel
};

struct RisingState {
    std::array<RisingObject, RISING_OBJECT_COUNT> objects{};
    std::uint16_t rise_index =
        RISING_OBJECT_COUNT; // RANDOM_X entries taken so far (wraps at 65,536)
    std::array<SavedRect, RISING_OBJECT_COUNT> rects{};
};

// The four layer sprites, largest first.
using RisingSprites = std::array<Sprite, RISING_LAYERS>;

// Start positions: object i at RANDOM_X[i], its slot's row below the screen.
void init_rising_objects(RisingState& rising,
                         std::span<const std::uint16_t, RANDOM_X_COUNT> random_x);
// Restores the twelve rectangles of the previous draw, in object order.
void restore_rising_objects(const RisingState& rising, ImageView back_buffer,
                            ConstImageView menu_picture);
// One frame of motion; an object above RISE_TOP_LIMIT respawns at the next RANDOM_X column.
void move_rising_objects(RisingState& rising,
                         std::span<const std::uint16_t, RANDOM_X_COUNT> random_x);
// Draws the twelve in object order (depth order: the first drawn keeps any overlap).
void draw_rising_objects(RisingState& rising, ImageView back_buffer, const RisingSprites& sprites);

} // namespace md::gfx
