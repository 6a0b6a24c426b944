// Program constants and stored forms of the resource set; see fixed_tables.h.
#include "bake/fixed_tables.h"

namespace bake {

// 768 bytes are 256 entries of three components, the layout shared by the palettes built here.
std::vector<std::uint8_t> start_palette() {
    return std::vector<std::uint8_t>(768, 0);
}

std::vector<std::uint8_t> white_palette() {
    return std::vector<std::uint8_t>(768, 63);
}

std::vector<std::uint8_t> glow_ramp_stored() {
    std::vector<std::uint8_t> ramp(GLOW_RAMP_VALUES.begin(), GLOW_RAMP_VALUES.end());
    // The blue components of entries 7..15 carry the stray bits.
    for (int entry = 7; entry < 7 + GLOW_RAMP_STRAY_COMPONENTS; ++entry)
        ramp[entry * 3 + 2] |= 0xC0;
    return ramp;
}

std::vector<std::uint8_t> menu_palette_stored(const PaletteText& palette) {
    std::vector<std::uint8_t> stored(768);
    // Masking to six bits first lets the loop below take any value above 63 as already marked.
    for (int e = 0; e < 256; ++e)
        for (int c = 0; c < 3; ++c)
            stored[e * 3 + c] = static_cast<std::uint8_t>(palette.colours[e][c] & 63);
    stored[765] = stored[766] = stored[767] = 64;
    FixedRandom random{0x4D445043}; // any fixed seed
    int strays = 3;                 // entry 255's three
    while (strays < MENU_PALETTE_STRAY_COMPONENTS) {
        // 765 components cover entries 0..254, so entry 255 keeps its 64s.
        int component = random.below(765);
        // A component drawn twice is not counted again, which keeps the total exact.
        if (stored[component] > 63) continue;
        // Adds 64, 128 or 192, so 10 becomes 74, 138 or 202. The order of the draws is part of the
        // fixed output.
        stored[component] |= static_cast<std::uint8_t>(64 * (1 + random.below(3)));
        ++strays;
    }
    return stored;
}

std::vector<std::uint16_t> random_x() {
    std::vector<std::uint16_t> xs(RANDOM_X_START.begin(), RANDOM_X_START.end());
    FixedRandom random{0x52585444};
    while (static_cast<int>(xs.size()) < RANDOM_X_COUNT)
        xs.push_back(static_cast<std::uint16_t>(RANDOM_X_MIN +
                                                random.below(RANDOM_X_MAX - RANDOM_X_MIN + 1)));
    return xs;
}

std::vector<std::uint8_t> raw_image_bytes(const Image& pixels,
                                          const std::array<Rgb8, 256>& palette) {
    std::vector<std::uint8_t> bytes = {'m', 'h', 'w', 'a', 'n', 'h'};
    // High byte first; negative values go out as two's complement, so -6 becomes FF FA.
    auto be16 = [&](int v) {
        auto u = static_cast<std::uint16_t>(v);
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    be16(4);
    be16(320);
    be16(200);
    be16(256);
    be16(-6);
    be16(-5);
    // The 18 bytes so far are padded with zeros to 32, so the palette starts at byte 32 and the
    // pixels at 800.
    bytes.resize(32, 0);
    for (const Rgb8& c : palette) bytes.insert(bytes.end(), c.begin(), c.end());
    bytes.insert(bytes.end(), pixels.pixels.begin(), pixels.pixels.end());
    return bytes;
}

} // namespace bake
