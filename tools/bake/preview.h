// Rendering any resource, the composed menu or the end picture with a slogan to an RGB picture,
// so that the art can be looked at as a user will see it. It writes no file (png_write.h does)
// and animates nothing: a "dressed" menu shows the moving elements at one fixed moment.
#pragma once

#include "bake/png_write.h"
#include "bake/resource_set.h"

#include <string>
#include <vector>

namespace bake {

struct PreviewRequest {
    std::string what;   // "menu", "end", or a resource name such as TOP_SPRITE or TEXT_FONT
    int scale = 0;      // pixel size; 0 picks 2 for screens and more for small resources
    bool glow = false;  // backdrop colours from GLOW_RAMP, as right after a white flash
    bool dress = false; // menu: arrows, level bars, scroller and rising sprites at one moment
    int slogan = 0;     // end: the slogan drawn in
    int selected = 0;   // dressed menu: the title carrying the arrows
    int frames = 150;   // dressed menu: how many scroller rows have been fed
    int cycle = 6;      // dressed menu: the CYCLE_COLOURS entry in 248 and 249
};

// The names `what` may take.
std::vector<std::string> preview_names();

// Renders the request; false with `error` set for an unknown name.
bool render_preview(const ResourceSet& set, const PreviewRequest& request, RgbImage& out,
                    std::string& error);

} // namespace bake
