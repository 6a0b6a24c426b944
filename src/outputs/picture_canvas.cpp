// The canvas: bars cleared when fitted (the picture never draws over them), the picture scaled
// into its rectangle each frame; and its PNG through libpng's write callback.
#include "outputs/picture_canvas.h"

#include "gfx/picture_layout.h"
#include "platform/vga_port.h"

#include <png.h>

#include <string>

namespace md::outputs {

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
    gfx::scale_frame(c.scaler, c.frame.data(), c.pixels.data() + r.y * c.w + r.x, c.w);
}

} // namespace

void draw_canvas(PictureCanvas& c, const platform::VideoState& video) {
    gfx::frame_colours(video, c.frame.data());
    scale_into(c);
}

void draw_canvas(PictureCanvas& c, const platform::VideoState& video,
                 const std::uint32_t* colours) {
    for (std::size_t i = 0; i < platform::SCREEN_BYTES; ++i) c.frame[i] = colours[video.screen[i]];
    scale_into(c);
}

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

} // namespace

bool encode_rgb_png(const PictureCanvas& c, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    std::vector<unsigned char> row(static_cast<std::size_t>(c.w) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode the picture as PNG";
        return false;
    }
    png_set_write_fn(png, &out, append_bytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(c.w), static_cast<png_uint_32>(c.h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.h; ++y) {
        const std::uint32_t* p = c.pixels.data() + static_cast<std::size_t>(y) * c.w;
        for (int x = 0; x < c.w; ++x) {
            row[3 * x] = static_cast<unsigned char>(p[x] >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(p[x] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(p[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace md::outputs
