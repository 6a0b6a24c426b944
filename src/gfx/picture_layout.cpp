// The picture rectangle and the sharp enlargement factors: integer arithmetic on window sizes.
#include "gfx/picture_layout.h"

#include "platform/vga_port.h"

#include <algorithm>

namespace md::gfx {

PictureRect picture_rect(int window_w, int window_h) {
    window_w = std::max(window_w, 1);
    window_h = std::max(window_h, 1);
    const int k = std::min(window_w / PICTURE_WIDTH, window_h / PICTURE_HEIGHT);
    int w = 0, h = 0;
    if (k >= 1) {
        w = k * PICTURE_WIDTH;
        h = k * PICTURE_HEIGHT;
    } else if (window_w * PICTURE_HEIGHT <= window_h * PICTURE_WIDTH) {
        w = window_w; // narrower than 4:3: bars above and below
        h = std::max(window_w * PICTURE_HEIGHT / PICTURE_WIDTH, 1);
    } else {
        h = window_h; // wider than 4:3: bars left and right
        w = std::max(window_h * PICTURE_WIDTH / PICTURE_HEIGHT, 1);
    }
    return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

Prescale sharp_prescale(const PictureRect& rect) {
    const auto up = [](int size, int source) { return std::max((size + source - 1) / source, 1); };
    return {up(rect.w, platform::SCREEN_WIDTH), up(rect.h, platform::SCREEN_HEIGHT)};
}

} // namespace md::gfx
