// The preview pictures, written through the program's PNG writer; see png_write.h.
#include "bake/png_write.h"

#include "png/png_write.h"

namespace bake {

// The buffer gets exactly three bytes per pixel, which `set` relies on for its offsets.
RgbImage RgbImage::filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbImage image{width, height, {}};
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
        image.rgb[i] = r;
        image.rgb[i + 1] = g;
        image.rgb[i + 2] = b;
    }
    return image;
}

void RgbImage::set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Points outside the picture are dropped, so callers may draw over the edge without clipping.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    rgb[at] = r;
    rgb[at + 1] = g;
    rgb[at + 2] = b;
}

// The writer is given a pointer into `image.rgb`, not a copy made here. Its error text ends in
// this function; callers learn only success or failure.
bool write_png(const std::string& path, const RgbImage& image) {
    std::string error;
    return md::png::write_png(
        path, md::png::PngPicture{image.width, image.height, image.rgb.data()}, error);
}

} // namespace bake
