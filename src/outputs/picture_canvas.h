// The 320x200 frame as the window shows it, drawn into a picture of a given size for files (video
// frames, the album cover): the 4:3 rectangle of picture_layout.h, sharp pixels by the window's CPU
// scaler, black bars around. It encodes nothing; the buffers are sized once by fit_canvas.
#pragma once

#include "gfx/picture_scale.h"
#include "platform/video_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace md::outputs {

struct PictureCanvas {
    int w = 0, h = 0;
    gfx::FrameScaler scaler;
    std::vector<std::uint32_t> frame;  // 320 x 200, 0xFFRRGGBB
    std::vector<std::uint32_t> pixels; // w x h, 0xFFRRGGBB
};

void fit_canvas(PictureCanvas& canvas, int w, int h);
// Draws `video` into canvas.pixels; allocates nothing.
void draw_canvas(PictureCanvas& canvas, const platform::VideoState& video);

// The picture as an 8-bit RGB PNG in memory; false with `error` set when libpng fails.
bool encode_rgb_png(const PictureCanvas& canvas, std::vector<unsigned char>& png,
                    std::string& error);

} // namespace md::outputs
