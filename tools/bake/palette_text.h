// A palette written as text: lines `FIRST[-LAST] R G B` (one colour for the entries) or
// `FIRST-LAST R G B R G B` (a straight ramp from the first colour to the second), components
// 0..63, and `ramp NAME FIRST-LAST` lines that name a run of entries for the picture generators.
// Entries no line sets stay black. How the palette is stored (stray bits) is palettes.h's business.
#pragma once

#include "bake/source_text.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

using Rgb = std::array<int, 3>;

struct NamedRamp {
    std::string name;
    int first = 0;
    int last = 0;
    SourceRef at;

    int size() const { return last - first + 1; }
};

struct PaletteText {
    std::string path;
    std::array<Rgb, 256> colours{}; // 6-bit components
    std::array<bool, 256> written{};
    std::vector<NamedRamp> ramps;

    // The ramp called `name`; reports its absence at `wanted_by` and returns entries 0..0.
    NamedRamp ramp(std::string_view name, const SourceRef& wanted_by, Diagnostics& diag) const;
};

PaletteText parse_palette_text(const SourceText& text, Diagnostics& diag);

} // namespace bake
