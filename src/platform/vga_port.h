// VgaPort: what the show does with the video adapter, and nothing more.
// The show calls these from its single frame-loop thread; an implementation never calls back into
// the show. Time lives in in_vertical_retrace: a headless one advances a virtual clock, a windowed
// one sleeps until the next edge. A poll of in_vertical_retrace may throw to end the run (see
// run_end.h): that is how a frame limit or a quit request reaches the show.
#pragma once

#include <cstddef>
#include <cstdint>

namespace md::platform {

inline constexpr int SCREEN_WIDTH = 320;
inline constexpr int SCREEN_HEIGHT = 200;
inline constexpr int FRAMES_PER_SECOND = 70; // the mode's refresh: a retrace every 1/70 s
inline constexpr std::size_t SCREEN_BYTES = 64000;
inline constexpr std::size_t DAC_BYTES = 768;

class VgaPort {
  public:
    virtual ~VgaPort() = default;

    // Once at start-up, before the first DAC write: 320x200 with 256 colours, 70 frames a second.
    virtual void set_graphics_mode() = 0;
    // Once when quitting, before the sign-off is printed: back to the 80x25 text console.
    virtual void set_text_mode() = 0;
    // Sets the DAC index to `first`, then sends `count` bytes (red, green, blue per entry, 0..63
    // each); the index moves on after every third byte and wraps from 255 to 0.
    virtual void set_dac_entries(std::uint8_t first, const std::uint8_t* bytes,
                                 std::size_t count) = 0;
    // Sends `count` bytes from the index where it stands, without setting it first (the 768-byte
    // all-white write reaches every entry once whatever the index).
    virtual void write_dac_bytes(const std::uint8_t* bytes, std::size_t count) = 0;
    // Polled by wait_retrace only: true while the vertical retrace is in progress.
    virtual bool in_vertical_retrace() = 0;
    // The visible frame buffer: 64,000 bytes, pixel (x, y) at y * 320 + x. Only ever written.
    virtual std::uint8_t* screen() = 0;
};

// Returns once per display frame, at the end of a vertical retrace: called during a retrace it
// returns when that retrace ends, called during the display period at the end of the next one.
inline void wait_retrace(VgaPort& vga) {
    while (!vga.in_vertical_retrace()) {
    }
    while (vga.in_vertical_retrace()) {
    }
}

} // namespace md::platform
