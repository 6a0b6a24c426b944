// An indexed image as the baker holds it (width x height palette indices) with where each row came
// from, plus the shape and colour rules every sprite and picture is checked against. It knows no
// file format: ascii_art.h reads images, the art/ generators make them.
#pragma once

#include "bake/diagnostics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bake {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row-major, width x height
    SourceRef origin;                 // the asset block's header line, or the generator
    std::vector<int> row_lines;       // the asset line of each row, when read from a text file

    static Image blank(int width, int height, SourceRef origin);
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Where row y came from: its own asset line, or the image's origin.
    SourceRef row_ref(int y) const;
};

// The palette indices an image may use, as inclusive ranges.
struct ColourSet {
    std::vector<std::pair<int, int>> ranges;
    bool transparent_zero = true; // a sprite's 0 is transparent and always allowed

    bool allows(int colour) const;
    std::string describe() const;
};

// Checks `image` against the size `width` x `height` and the colour set; reports the first few
// offending pixels of each kind under `name`. Returns true when the image keeps every rule.
bool check_image(const Image& image, std::string_view name, int width, int height,
                 const ColourSet& colours, Diagnostics& diag);

// The Sprite byte format: 16-bit little-endian width and height, then the pixels row by row.
std::vector<std::uint8_t> sprite_bytes(const Image& image);

} // namespace bake
