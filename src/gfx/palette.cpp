// Palette fades, the white flash and the stored palettes' conversions.
#include "gfx/palette.h"

#include "gfx/fixed_point.h"

#include <array>
#include <cassert>

namespace md::gfx {

namespace {

// 768 bytes of 63: every DAC entry white.
constexpr std::array<std::uint8_t, PALETTE_BYTES> ALL_WHITE = [] {
    std::array<std::uint8_t, PALETTE_BYTES> bytes{};
    bytes.fill(DAC_MAX);
    return bytes;
}();

// Divides 256 evenly, so the fade lands on the full step, where the target is met exactly.
constexpr std::uint16_t GLOW_STEP_INCREMENT = 4;

} // namespace

// Blends each component linearly from `from` to `to`: step 0 gives the first, step 256 the second.
void fade_palette(platform::VgaPort& vga, std::uint8_t first_entry, std::size_t byte_count,
                  std::uint16_t step, const std::uint8_t* from, const std::uint8_t* to) {
    assert(byte_count <= PALETTE_BYTES);
    std::array<std::uint8_t, PALETTE_BYTES> out;
    for (std::size_t i = 0; i < byte_count; ++i) {
        // Components must be 6-bit: differences then stay within -63..63, and the product at step
        // 256 within 16,128 either way, so neither narrowing loses anything.
        const auto difference = static_cast<std::int8_t>(to[i] - from[i]);
        const auto product = static_cast<std::int16_t>(difference * step);
        // Rounds down, so at step 4 a fall from 63 to 0 already gives 62, while a rise from 0 to
        // 63 still gives 0.
        out[i] = static_cast<std::uint8_t>(from[i] + (product >> FADE_SHIFT));
    }
    vga.set_dac_entries(first_entry, out.data(), byte_count);
}

void glow_fade_step(PaletteState& palettes, platform::VgaPort& vga) {
    // Steps 0 to 256 are written in 65 calls; the step then rests at 260 and further calls do
    // nothing.
    if (palettes.glow_step > FADE_FULL_STEP) return;
    fade_palette(vga, 0, COLOUR_SET_BYTES, palettes.glow_step, palettes.glow_ramp.data(),
                 palettes.menu_palette.data());
    palettes.glow_step += GLOW_STEP_INCREMENT;
}

void write_all_white(platform::VgaPort& vga) {
    vga.write_dac_bytes(ALL_WHITE.data(), ALL_WHITE.size());
}

void white_flash(PaletteState& palettes, platform::VgaPort& vga, FrameTicker& frames) {
    // Rearms glow_fade_step, which starts over from the glow ramp at its next call.
    palettes.glow_step = 0;
    write_all_white(vga);
    for (int i = 0; i < WHITE_FLASH_FRAMES; ++i) frames.frame();
    vga.set_dac_entries(0, palettes.menu_palette.data(), PALETTE_BYTES);
}

void mask_stored_palettes(PaletteState& palettes) {
    // Drops the top two bits without scaling, so 70 becomes 6; fade_palette relies on this range.
    for (std::uint8_t& c : palettes.menu_palette) c &= DAC_MAX;
    for (std::uint8_t& c : palettes.glow_ramp) c &= DAC_MAX;
}

void convert_end_palette(PaletteState& palettes,
                         std::span<const std::uint8_t, RAW_IMAGE_BYTES> end_picture) {
    // Scales 8-bit components to 6 bits: 255 becomes 63 and 128 becomes 32.
    for (std::size_t i = 0; i < PALETTE_BYTES; ++i)
        palettes.end_palette[i] =
            static_cast<std::uint8_t>(end_picture[RAW_IMAGE_PALETTE + i] >> 2);
}

} // namespace md::gfx
