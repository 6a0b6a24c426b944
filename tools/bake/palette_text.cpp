// Reading palettes written as text; see palette_text.h.
#include "bake/palette_text.h"

#include <cmath>

namespace bake {
namespace {

// Parses "A" or "A-B" as an inclusive entry range within 0..255.
bool parse_range(std::string_view word, int& first, int& last) {
    // The first dash splits the word, so "16-31" gives 16 and 31, and a lone "16" gives a range of
    // one entry.
    std::size_t dash = word.find('-');
    if (dash == std::string_view::npos) {
        if (!parse_int(word, first)) return false;
        last = first;
    } else if (!parse_int(word.substr(0, dash), first) || !parse_int(word.substr(dash + 1), last)) {
        return false;
    }
    // With `first <= last`, these two outer bounds keep both ends within 0..255. The parser below
    // indexes its 256-entry arrays with them and tests no further.
    return first >= 0 && last <= 255 && first <= last;
}

// Reads three words from `at` on without looking at the size of `w`; the caller must have checked
// the word count.
bool parse_colour(const std::vector<std::string>& w, std::size_t at, Rgb& colour) {
    for (int c = 0; c < 3; ++c)
        if (!parse_int(w[at + c], colour[c]) || colour[c] < 0 || colour[c] > 63) return false;
    return true;
}

} // namespace

// The first ramp of that name wins. When there is none, the stand-by result covers entry 0 alone
// and has size 1, so the caller can go on and further errors still get reported.
NamedRamp PaletteText::ramp(std::string_view name, const SourceRef& wanted_by,
                            Diagnostics& diag) const {
    for (const NamedRamp& r : ramps)
        if (r.name == name) return r;
    diag.error(wanted_by, "the palette " + path + " names no ramp '" + std::string(name) + "'");
    return {std::string(name), 0, 0, wanted_by};
}

PaletteText parse_palette_text(const SourceText& text, Diagnostics& diag) {
    PaletteText palette;
    palette.path = text.path;
    for (const SourceLine& line : text.lines) {
        // Skipping these lines first is what lets `w[0]` be read below.
        if (is_blank_or_comment(line.text)) continue;
        std::vector<std::string> w = words_of(line.text);
        int first = 0, last = 0;
        if (w[0] == "ramp") {
            if (w.size() != 3 || !parse_range(w[2], first, last)) {
                diag.error(text.ref(line), "expected `ramp <name> <first>-<last>`");
                continue;
            }
            // A repeated name is an error, but the ramp is still added; lookups by name keep
            // finding the earlier one.
            for (const NamedRamp& r : palette.ramps)
                if (r.name == w[1]) diag.error(text.ref(line), "ramp '" + w[1] + "' named twice");
            palette.ramps.push_back({w[1], first, last, text.ref(line)});
            continue;
        }
        Rgb from{}, to{};
        // The order matters: the word count is tested before `parse_colour` reads words 1..3, and
        // words 4..6 are read only when there are seven.
        bool ok = parse_range(w[0], first, last) && (w.size() == 4 || w.size() == 7) &&
                  parse_colour(w, 1, from) && (w.size() == 4 || parse_colour(w, 4, to));
        if (!ok) {
            diag.error(text.ref(line), "expected `<first>[-<last>] R G B [R G B]` with entries "
                                       "0..255 and components 0..63");
            continue;
        }
        // With equal ends the interpolation below gives the same colour for each entry.
        if (w.size() == 4) to = from;
        int span = last - first;
        for (int e = first; e <= last; ++e) {
            // A second setting is reported and then overwrites the first.
            if (palette.written[e])
                diag.error(text.ref(line), "entry " + std::to_string(e) + " is set twice");
            palette.written[e] = true;
            for (int c = 0; c < 3; ++c) {
                // Runs from 0 at `first` to 1 at `last`. For entries 16..19 and components 0 to 63
                // the results are 0, 21, 42 and 63. A single entry has span 0 and takes the first
                // colour, which avoids dividing by zero.
                double t = span == 0 ? 0.0 : static_cast<double>(e - first) / span;
                palette.colours[e][c] =
                    static_cast<int>(std::lround(from[c] + (to[c] - from[c]) * t));
            }
        }
    }
    return palette;
}

} // namespace bake
