// The piano roll as a PNG file, through the program's writer.
#include "png_write.h"

#include "png/png_write.h"

namespace tunec {

bool write_rgb_png(const std::string& path, const RgbImage& image, std::string& error) {
    return md::png::write_png(
        path, md::png::PngPicture{image.width, image.height, image.pixels.data()}, error);
}

} // namespace tunec
