// The image model: 320x200 images of palette indices, row pitch 320, pixel (x, y) at y * 320 + x,
// and 768-byte palettes of 6-bit components. Plain fixed arrays; whole copies are straight copies.
// Nothing here knows which image is the menu picture or the back buffer: callers pass them.
#pragma once

#include "platform/vga_port.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace md::gfx {

inline constexpr int IMAGE_PITCH = platform::SCREEN_WIDTH;
inline constexpr std::size_t IMAGE_BYTES = platform::SCREEN_BYTES; // 64,000
inline constexpr std::size_t PALETTE_BYTES = platform::DAC_BYTES;  // 256 x (r, g, b)
inline constexpr std::size_t COLOUR_SET_BYTES = 48; // 16 colours, as GLOW_RAMP and CYCLE_COLOURS

// A whole image (the back buffer, the menu picture, test pictures).
using Image = std::array<std::uint8_t, IMAGE_BYTES>;
// Any 64,000 bytes laid out as an image: an Image, the Screen, the pixel area of a RawImage.
using ImageView = std::span<std::uint8_t, IMAGE_BYTES>;
using ConstImageView = std::span<const std::uint8_t, IMAGE_BYTES>;

using Palette = std::array<std::uint8_t, PALETTE_BYTES>;
using ColourSet = std::array<std::uint8_t, COLOUR_SET_BYTES>;

// RawImage: a 32-byte header, a palette of 8-bit components at byte 32, the pixels at byte 800.
inline constexpr std::size_t RAW_IMAGE_BYTES = 64800;
inline constexpr std::size_t RAW_IMAGE_PALETTE = 32;
inline constexpr std::size_t RAW_IMAGE_PIXELS = 800;

// The pixel area of a RawImage as an image.
inline ImageView raw_image_pixels(std::span<std::uint8_t, RAW_IMAGE_BYTES> raw) {
    return raw.subspan<RAW_IMAGE_PIXELS, IMAGE_BYTES>();
}
inline ConstImageView raw_image_pixels(std::span<const std::uint8_t, RAW_IMAGE_BYTES> raw) {
    return raw.subspan<RAW_IMAGE_PIXELS, IMAGE_BYTES>();
}

constexpr std::uint16_t image_offset(int x, int y) {
    return static_cast<std::uint16_t>(y * IMAGE_PITCH + x);
}

// Copies the 64,000 bytes of the back buffer to the Screen.
void present_frame(platform::VgaPort& vga, ConstImageView back_buffer);

} // namespace md::gfx
