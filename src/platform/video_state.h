// The adapter's state as a platform keeps it: the frame buffer, the DAC and its index, the mode.
// Shared by the headless and the windowed platforms, read by frame observers.
#pragma once

#include "platform/vga_port.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace md::platform {

struct VideoState {
    std::array<std::uint8_t, SCREEN_BYTES> screen{};
    std::array<std::uint8_t, DAC_BYTES> dac{}; // 256 x (r, g, b), 6-bit components
    std::uint16_t dac_position = 0;            // byte position 0..767 of the next DAC write
    bool graphics_mode = false;
};

// Sets the DAC index to entry `first` (the next byte is that entry's red).
void dac_set_index(VideoState& video, std::uint8_t first);
// Stores `count` bytes at the DAC position, each masked to 6 bits, wrapping after entry 255.
void dac_write(VideoState& video, const std::uint8_t* bytes, std::size_t count);
// An 8-bit component for display: 6-bit v written as (v << 2) | (v >> 4).
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

} // namespace md::platform
