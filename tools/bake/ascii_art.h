// Glyphs and small sprites drawn as ASCII art. A file holds `legend <symbol> <colour>` lines that
// give each symbol its palette index (0 = transparent) and `art <name> <width> <height>` blocks,
// each followed by exactly <height> rows of <width> symbols; '#' in the first column starts a
// comment outside a block. Shape and colour rules are checked by the caller (image.h).
#pragma once

#include "bake/image.h"
#include "bake/source_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct ArtBlock {
    std::string name;
    Image image; // origin: the block's `art` line; row_lines: each row's line
};

struct ArtFile {
    std::string path;
    std::vector<ArtBlock> blocks;

    // The block called `name`, or nullptr.
    const ArtBlock* find(std::string_view name) const;
};

// Parses an ASCII-art file; every malformed line is reported and skipped.
ArtFile parse_ascii_art(const SourceText& text, Diagnostics& diag);

// The image of block `name`; reports its absence (at the file's end) and returns an empty image.
Image art_image(const ArtFile& file, std::string_view name, Diagnostics& diag);

} // namespace bake
