// The 320x200 frame, in 32-bit colour, scaled on the CPU into a rectangle of any size: enlarged
// without filtering by whole factors, then filtered to the rectangle (the sharp pixels of
// sharp_prescale; with factors 1 x 1, plain bilinear filtering). For windows where the graphics
// driver draws in software anyway, and for the video and cover pictures. The tables follow the
// rectangle's size and are rebuilt only when it changes; the scaling itself allocates nothing.
#pragma once

#include "gfx/picture_layout.h"

#include <cstdint>
#include <vector>

namespace md::platform {
struct VideoState;
}

namespace md::gfx {

// Where each output column or row samples the frame: two frame pixels and the weight of the
// second, 0..256.
struct ScaleTap {
    std::uint16_t first, second, weight;
};

struct FrameScaler {
    int w = 0, h = 0;
    Prescale prescale{0, 0};
    std::vector<ScaleTap> columns, rows;
    int column_copies = 0; // w is prescale.x whole copies of each column (no blending across)
    std::vector<std::uint32_t> row_a, row_b; // two frame rows scaled across
    int row_a_source = -1, row_b_source = -1;
};

// The frame as the display shows it: each screen byte through the DAC, as 0xFFRRGGBB.
void frame_colours(const platform::VideoState& video, std::uint32_t* frame);

// Fits the scaler to a w x h rectangle and the given enlargement.
void fit_scaler(FrameScaler& scaler, int w, int h, Prescale prescale);

// Scales `frame` (320 x 200, row pitch 320) into `out` (scaler.w x scaler.h, row pitch
// `out_pitch` pixels), each channel of each pixel weighted between its two taps.
void scale_frame(FrameScaler& scaler, const std::uint32_t* frame, std::uint32_t* out,
                 int out_pitch);

} // namespace md::gfx
