// Reading ASCII-art blocks and their legend; see ascii_art.h.
#include "bake/ascii_art.h"

#include <array>

namespace bake {

// Searches in file order, so the first of two blocks with the same name wins. The pointer leads
// into `blocks` and holds only until that vector changes; parse_ascii_art uses it at once as its
// duplicate test, art_image to copy the picture out.
const ArtBlock* ArtFile::find(std::string_view name) const {
    for (const ArtBlock& b : blocks)
        if (b.name == name) return &b;
    return nullptr;
}

ArtFile parse_ascii_art(const SourceText& text, Diagnostics& diag) {
    ArtFile file{text.path, {}};
    // One table serves the whole file and is filled as lines are read, so a legend line affects
    // only the blocks after it. -1 marks a symbol without a colour, because 0 is a valid colour.
    std::array<int, 256> legend;
    legend.fill(-1);
    std::size_t i = 0;
    while (i < text.lines.size()) {
        const SourceLine& line = text.lines[i++];
        if (is_blank_or_comment(line.text)) continue;
        std::vector<std::string> w = words_of(line.text);
        if (w[0] == "legend") {
            int colour = 0;
            // The word count is tested first, since the later tests index w[1] and w[2].
            if (w.size() != 3 || w[1].size() != 1 || !parse_int(w[2], colour) || colour < 0 ||
                colour > 255) {
                diag.error(text.ref(line), "expected `legend <symbol> <colour 0..255>`");
                continue;
            }
            // A plain char may be negative for bytes above 127 and would then index outside the
            // table.
            auto symbol = static_cast<unsigned char>(w[1][0]);
            if (legend[symbol] >= 0)
                diag.error(text.ref(line), "symbol '" + w[1] + "' is given a colour twice");
            // After a duplicate is reported, the later colour still replaces the earlier one.
            legend[symbol] = colour;
            continue;
        }
        int width = 0, height = 0;
        if (w[0] != "art" || w.size() != 4 || !parse_int(w[2], width) || !parse_int(w[3], height) ||
            width < 1 || height < 1 || width > 320 || height > 200) {
            diag.error(text.ref(line), "expected `legend <symbol> <colour>` or `art <name> "
                                       "<width 1..320> <height 1..200>`");
            continue;
        }
        // A repeated block is reported but still read, so that its rows are not taken for
        // commands.
        if (file.find(w[1])) diag.error(text.ref(line), "art '" + w[1] + "' is drawn twice");
        ArtBlock block{w[1], Image::blank(width, height, text.ref(line))};
        // Rows are taken as they come, without the comment test, so '#' can be a symbol here.
        for (int y = 0; y < height; ++y) {
            if (i >= text.lines.size()) {
                diag.error(text.end_ref(), "art '" + block.name + "' ends after " +
                                               std::to_string(y) + " of its " +
                                               std::to_string(height) + " rows");
                // The block is still kept; its remaining rows stay as Image::blank made them.
                break;
            }
            const SourceLine& row_line = text.lines[i++];
            std::string_view row = trim_right(row_line.text);
            // Pushed once per row read, in step with y, even when the row's width is wrong.
            block.image.row_lines.push_back(row_line.number);
            if (static_cast<int>(row.size()) != width)
                diag.error(text.ref(row_line),
                           "row " + std::to_string(y) + " of art '" + block.name + "' is " +
                               std::to_string(row.size()) + " symbols wide, must be " +
                               std::to_string(width));
            // Both limits are needed: a long row is cut at `width`, a short one leaves its
            // remaining pixels untouched.
            for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
                int colour = legend[static_cast<unsigned char>(row[x])];
                if (colour < 0) {
                    diag.error(text.ref(row_line), "symbol '" + std::string(1, row[x]) +
                                                       "' at column " + std::to_string(x) +
                                                       " has no legend");
                    // -1 would be stored as 255, so an unknown symbol becomes transparent 0
                    // instead.
                    colour = 0;
                }
                block.image.at(x, y) = static_cast<std::uint8_t>(colour);
            }
        }
        file.blocks.push_back(std::move(block));
    }
    return file;
}

Image art_image(const ArtFile& file, std::string_view name, Diagnostics& diag) {
    if (const ArtBlock* block = file.find(name)) return block->image;
    diag.error({file.path, 0}, "no art '" + std::string(name) + "' in this file");
    return Image::blank(0, 0, {file.path, 0});
}

} // namespace bake
