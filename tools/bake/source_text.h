// An asset text file split into numbered lines, so every parser can name file:line in its
// messages. Reading only: what a line means is each parser's business.
#pragma once

#include "bake/diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct SourceLine {
    int number = 0;   // 1-based
    std::string text; // without the line break (and without a '\r' before it)
};

struct SourceText {
    std::string path;
    std::vector<SourceLine> lines;

    SourceRef ref(const SourceLine& line) const { return {path, line.number}; }
    SourceRef end_ref() const { return {path, static_cast<int>(lines.size())}; }
};

// Splits `contents` (as read from `path`) into lines.
SourceText source_text_from(std::string path, std::string_view contents);
// Reads the file at `path`; reports a missing or unreadable file and returns no lines.
SourceText read_source_text(const std::string& path, Diagnostics& diag);

// A line with its trailing blanks removed.
std::string_view trim_right(std::string_view text);
// A line with blanks removed at both ends.
std::string_view trim(std::string_view text);
// True for a line that is empty, all blanks, or a comment starting with '#' in its first column.
bool is_blank_or_comment(std::string_view text);
// The line's blank-separated words.
std::vector<std::string> words_of(std::string_view text);
// Parses a whole word as a decimal integer; false when it is not one.
bool parse_int(std::string_view word, int& value);

} // namespace bake
