// An RGB picture for the previews, and writing it as a PNG file (through the program's writer).
// No reading, no palettes: the preview resolves palette indices to colours before it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // 3 bytes per pixel, row-major

    static RgbImage filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

// Writes `image` to `path`; false (and nothing written) when the file cannot be made.
bool write_png(const std::string& path, const RgbImage& image);

} // namespace bake
