// Where the 320x200 picture goes in a window of a given size, in pixels: the 4:3 shape of the old
// display (320x200 shown at 320x240 proportions), as the largest whole multiple of 320x240 that
// fits, centred between black bars; in a window too small for 320x240, the largest 4:3 rectangle
// that fits. Arithmetic only; the drawing is the window's.
#pragma once

namespace md::gfx {

inline constexpr int PICTURE_WIDTH = 320;  // the 4:3 shape: 320 wide ...
inline constexpr int PICTURE_HEIGHT = 240; // ... by 240 tall, for 200 lines
inline constexpr int DEFAULT_SCALE = 3;    // the window opens at 960x720

struct PictureRect {
    int x, y, w, h;
    bool operator==(const PictureRect&) const = default;
};

PictureRect picture_rect(int window_w, int window_h);

// Sharp pixels: the 320x200 image is first enlarged by these whole factors, the least that reach
// the rectangle's size, then scaled smoothly to the rectangle, so every pixel keeps one size and
// only the seams between pixels are blended.
struct Prescale {
    int x, y;
    bool operator==(const Prescale&) const = default;
};

Prescale sharp_prescale(const PictureRect& rect);

} // namespace md::gfx
