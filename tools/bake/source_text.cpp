// Splitting asset files into numbered lines and words; see source_text.h.
#include "bake/source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace bake {

// Cuts asset text into numbered lines and offers the parsers small helpers for taking a line
// apart. read_source_text loads a file in binary and hands the contents to source_text_from, which
// removes the line breaks. The trim functions return views into the caller's text, which must
// outlive them, while words_of copies.
SourceText source_text_from(std::string path, std::string_view contents) {
    SourceText text;
    text.path = std::move(path);
    int number = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string_view::npos) end = contents.size();
        std::string_view line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text.lines.push_back({++number, std::string(line)});
        // A closing line break adds no empty line: "a\nb\n" and "a\nb" both give two.
        start = end + 1;
    }
    return text;
}

SourceText read_source_text(const std::string& path, Diagnostics& diag) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diag.error({path, 0}, "cannot read this file");
        return {path, {}};
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return source_text_from(path, contents.str());
}

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_right(text);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

bool is_blank_or_comment(std::string_view text) {
    // The first test ensures that front() has a character. An indented '#' is content, not a
    // comment.
    return trim(text).empty() || text.front() == '#';
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

bool parse_int(std::string_view word, int& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Rejects words with a rest, such as "12px", though value has then already been set to 12.
    return ec == std::errc() && end == word.data() + word.size();
}

} // namespace bake
