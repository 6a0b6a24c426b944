// The canvas: bars cleared when fitted (the picture never draws over them), the picture scaled
// into its rectangle each frame; and its PNG, through the shared writer.
#include "outputs/picture_canvas.h"

#include "gfx/picture_layout.h"
#include "platform/vga_port.h"
#include "png/png_write.h"

#include <string>

namespace md::outputs {

// Must run before any drawing, and again for a new size: it sets up the scaler and both buffers.
// The background is painted only here, since later draws touch just the picture's rectangle.
void fit_canvas(PictureCanvas& c, int w, int h, std::uint32_t background) {
    c.w = w;
    c.h = h;
    const gfx::PictureRect r = gfx::picture_rect(w, h);
    gfx::fit_scaler(c.scaler, r.w, r.h, gfx::sharp_prescale(r));
    c.frame.assign(platform::SCREEN_BYTES, 0);
    c.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), background);
}

namespace {

void scale_into(PictureCanvas& c) {
    const gfx::PictureRect r = gfx::picture_rect(c.w, c.h);
    // Starts at the rectangle's top left corner and steps a full canvas row per line: with x 240
    // and y 0 on a canvas 1920 wide, rows start at pixels 240, 2160 and so on.
    gfx::scale_frame(c.scaler, c.frame.data(), c.pixels.data() + r.y * c.w + r.x, c.w);
}

} // namespace

void draw_canvas(PictureCanvas& c, const platform::VideoState& video) {
    gfx::frame_colours(video, c.frame.data());
    scale_into(c);
}

void draw_canvas(PictureCanvas& c, const platform::VideoState& video,
                 const std::uint32_t* colours) {
    // Each screen byte is an index into `colours`, so the table needs all 256 entries; the palette
    // in `video` is not used.
    for (std::size_t i = 0; i < platform::SCREEN_BYTES; ++i) c.frame[i] = colours[video.screen[i]];
    scale_into(c);
}

bool encode_rgb_png(const PictureCanvas& c, std::vector<unsigned char>& out, std::string& error) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.w) * c.h * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(c.w) * c.h; ++i) {
        // The casts keep the low eight bits, so 0xFF102030 becomes 0x10, 0x20, 0x30 and the top
        // byte is dropped. The canvas must hold RGB words, not the video form.
        rgb[3 * i] = static_cast<std::uint8_t>(c.pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(c.pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(c.pixels[i]);
    }
    return png::encode_png(png::PngPicture{c.w, c.h, rgb.data()}, out, error);
}

} // namespace md::outputs
