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

// Pixels are four 8-bit channels in a 32-bit word: 0xFFRRGGBB, or for video 0x00YYUUVV. The
// scaler mixes each channel alike, and colour conversion is linear, so scaling either gives the
// same picture.
struct PictureCanvas {
    int w = 0, h = 0;
    gfx::FrameScaler scaler;
    std::vector<std::uint32_t> frame;  // 320 x 200
    std::vector<std::uint32_t> pixels; // w x h
};

// Sizes the canvas; the bars are `background`.
void fit_canvas(PictureCanvas& canvas, int w, int h, std::uint32_t background = 0xFF000000u);
// Draws `video` into canvas.pixels in 0xFFRRGGBB; allocates nothing.
void draw_canvas(PictureCanvas& canvas, const platform::VideoState& video);
// The same with each palette entry's word given by `colours` (256 of them).
void draw_canvas(PictureCanvas& canvas, const platform::VideoState& video,
                 const std::uint32_t* colours);

// The picture as an 8-bit RGB PNG in memory; false with `error` set when libpng fails.
bool encode_rgb_png(const PictureCanvas& canvas, std::vector<unsigned char>& png,
                    std::string& error);

} // namespace md::outputs
