// The picture generators: the menu backdrop, the logo, the right-hand illustration and the end
// picture are made by code, and this code is their source (there is no image file behind them).
// Each returns an indexed image in the colours its resource allows; the checks are rules.h's.
#pragma once

#include "bake/fixed_tables.h"
#include "bake/image.h"
#include "bake/palette_text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bake {

// MENU_PICTURE before composition: 320 x 200 in the backdrop colours 0..15.
Image menu_backdrop(const PaletteText& menu, Diagnostics& diag);
// TOP_SPRITE: the program's name as a chrome logo, 172 x 50 in colours 17..31.
Image logo_sprite(const PaletteText& menu, Diagnostics& diag);
// RIGHT_SPRITE: a loudspeaker cabinet, 89 x 134 in colours 33..95.
Image speaker_sprite(const PaletteText& menu, Diagnostics& diag);

// END_PICTURE's content: a night scene in its own 8-bit palette, pixels never 255.
struct EndScene {
    Image pixels;
    std::array<Rgb8, 256> palette{};
};
EndScene night_scene();

} // namespace bake
