// One PNG writer for the program and the build tools: an 8-bit picture, RGB or indexed with a
// palette, to a file or into memory, through libpng. It knows nothing of screens or DACs: callers
// hand over finished pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace md::png {

struct PngPicture {
    int width = 0, height = 0;
    const std::uint8_t* pixels = nullptr;  // row-major, rows packed: 3 bytes a pixel (RGB), or 1
    const std::uint8_t* palette = nullptr; // 256 RGB triples for an indexed picture; null: RGB
    int compression = -1;                  // zlib level 0..9; -1: libpng's default
};

// Writes `picture` to `path`; false with `error` naming the file when it cannot be created,
// encoded or completed.
bool write_png(const std::string& path, const PngPicture& picture, std::string& error);

// The PNG bytes of `picture` in `out`; false with `error` set when libpng fails.
bool encode_png(const PngPicture& picture, std::vector<unsigned char>& out, std::string& error);

} // namespace md::png
