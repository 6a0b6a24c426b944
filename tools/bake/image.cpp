// Image shape and colour rules and the Sprite byte format; see image.h.
#include "bake/image.h"

namespace bake {

// `row_lines` stays empty, so `row_ref` answers with `origin` for each row of an image made here.
Image Image::blank(int width, int height, SourceRef origin) {
    Image image;
    image.width = width;
    image.height = height;
    // The cast comes before the multiplication so that the product is computed as `size_t`, not as
    // `int`. `at` does the same for its offsets.
    image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    image.origin = std::move(origin);
    return image;
}

// Falls back to the whole image's origin when the row has no line of its own, so a message can
// name a place for any `y`, even a negative one.
SourceRef Image::row_ref(int y) const {
    if (y >= 0 && y < static_cast<int>(row_lines.size())) return {origin.file, row_lines[y]};
    return origin;
}

bool ColourSet::allows(int colour) const {
    if (colour == 0 && transparent_zero) return true;
    for (auto [first, last] : ranges)
        if (colour >= first && colour <= last) return true;
    return false;
}

// The range 251..253 reads "251..253 (0 transparent)"; a range of one colour is written as a
// single number.
std::string ColourSet::describe() const {
    std::string text;
    for (auto [first, last] : ranges) {
        if (!text.empty()) text += ", ";
        text += first == last ? std::to_string(first)
                              : std::to_string(first) + ".." + std::to_string(last);
    }
    if (transparent_zero) text += " (0 transparent)";
    return text;
}

bool check_image(const Image& image, std::string_view name, int width, int height,
                 const ColourSet& colours, Diagnostics& diag) {
    std::string n(name);
    // A wrong size ends the check at once with a single message. Callers rely on the false result
    // before they copy pixels into a slot of fixed size.
    if (image.width != width || image.height != height) {
        diag.error(image.origin, n + " is " + std::to_string(image.width) + "x" +
                                     std::to_string(image.height) + ", must be " +
                                     std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    constexpr int shown = 4; // enough to find the fault without flooding the log
    int bad = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int c = image.at(x, y);
            if (colours.allows(c)) continue;
            // Each bad pixel is counted but only the first four are reported. With ten bad pixels
            // the log gets four messages and then one saying "6 more".
            if (bad++ < shown)
                diag.error(image.row_ref(y), n + " pixel (" + std::to_string(x) + ", " +
                                                 std::to_string(y) + ") has colour " +
                                                 std::to_string(c) + ", outside " +
                                                 colours.describe());
        }
    if (bad > shown)
        diag.error(image.origin, n + ": " + std::to_string(bad - shown) + " more pixels outside " +
                                     colours.describe());
    return bad == 0;
}

// Each size is split into low byte and high byte, so a height of 179 is stored as 179, 0 and a
// width of 300 as 44, 1. Sizes above 65535 do not fit the two bytes.
std::vector<std::uint8_t> sprite_bytes(const Image& image) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(4 + image.pixels.size());
    bytes.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(image.width >> 8));
    bytes.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(image.height >> 8));
    bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
    return bytes;
}

} // namespace bake
