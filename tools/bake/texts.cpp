// Reading, checking and packing the release's texts; see texts.h.
#include "bake/texts.h"

#include "bake/glyph_map.h"

#include <cstdlib>

namespace bake {
namespace {

// Reports every character of `line` outside the set `allowed` describes.
void check_characters(std::string_view line, const SourceRef& at, bool (*allowed)(char),
                      std::string_view set_name, Diagnostics& diag) {
    // Reports all bad characters, not just the first. The callers pass trimmed text, so columns
    // count from the first character that is not blank.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!allowed(line[i]))
            diag.error(at, "character '" + std::string(1, line[i]) + "' at column " +
                               std::to_string(i + 1) + " is not in " + std::string(set_name));
}

// Reports only and cuts nothing: an overlong text goes on at full length.
void check_length(std::string_view line, const SourceRef& at, int max_length, std::string_view what,
                  Diagnostics& diag) {
    if (static_cast<int>(line.size()) > max_length)
        diag.error(at, std::string(what) + " is " + std::to_string(line.size()) +
                           " characters, at most " + std::to_string(max_length) + " fit");
}

constexpr std::string_view TEXT_SET = "the font's characters (A-Z 0-9 . , ! ? ( ) = - * @ \" ' / "
                                      "and space)";

} // namespace

// An odd space goes to the right: 4 characters in a width of 19 leave 15 spaces, 7 before and 8
// after. Text that is too long comes back unchanged, so the result can be wider than width.
std::string centred(const std::string& text, int width) {
    int spare = width - static_cast<int>(text.size());
    if (spare <= 0) return text;
    return std::string(static_cast<std::size_t>(spare / 2), ' ') + text +
           std::string(static_cast<std::size_t>(spare - spare / 2), ' ');
}

std::vector<std::string> read_titles(const SourceText& text, Diagnostics& diag) {
    std::vector<std::string> titles;
    for (const SourceLine& line : text.lines) {
        if (is_blank_or_comment(line.text)) continue;
        std::string title(trim(line.text));
        check_length(title, text.ref(line), TITLE_LENGTH, "the title", diag);
        check_characters(title, text.ref(line), allowed_in_text, TEXT_SET, diag);
        // A faulty title is still kept, so one bad line does not also cause a message about the
        // count.
        titles.push_back(centred(title, TITLE_LENGTH));
    }
    if (titles.size() != TITLE_COUNT)
        diag.error(text.end_ref(), "there are " + std::to_string(titles.size()) +
                                       " titles, the menu has exactly " +
                                       std::to_string(TITLE_COUNT));
    return titles;
}

std::vector<std::string> read_slogans(const SourceText& text, Diagnostics& diag) {
    std::vector<std::string> lines;
    int count = 0;
    int in_group = 0; // lines of the slogan being read
    SourceRef group_start;
    // Ends the slogan being read, at a blank line or at the end of the file. Without an open
    // slogan it does nothing, so several blank lines in a row count as one break.
    auto close_group = [&] {
        if (in_group == 0) return;
        ++count;
        if (in_group != 2)
            diag.error(group_start, "a slogan has " + std::to_string(in_group) +
                                        " lines, it must have exactly 2");
        in_group = 0;
    };
    for (const SourceLine& line : text.lines) {
        // Comments are skipped before the blank test, so one between the two lines of a slogan
        // does not split it. is_blank_or_comment would not do here, since blank lines have a
        // meaning of their own.
        if (!line.text.empty() && line.text.front() == '#') continue;
        std::string_view words = trim(line.text);
        if (words.empty()) {
            close_group();
            continue;
        }
        // The count already includes this line when it is tested below. In a group of three, the
        // first sets group_start, the first two are stored, and the third only shows up in the
        // error message.
        if (in_group++ == 0) group_start = text.ref(line);
        check_length(words, text.ref(line), SLOGAN_LINE_LENGTH, "the slogan line", diag);
        check_characters(words, text.ref(line), allowed_in_text, TEXT_SET, diag);
        if (in_group <= 2) lines.push_back(centred(std::string(words), SLOGAN_LINE_LENGTH));
    }
    // The last slogan may end with the file instead of a blank line.
    close_group();
    if (count != SLOGAN_COUNT)
        diag.error(text.end_ref(), "there are " + std::to_string(count) +
                                       " slogans, there must be exactly " +
                                       std::to_string(SLOGAN_COUNT));
    return lines;
}

std::string read_scroll_text(const SourceText& text, Diagnostics& diag) {
    std::string joined;
    for (const SourceLine& line : text.lines) {
        if (is_blank_or_comment(line.text)) continue;
        std::string_view words = trim(line.text);
        check_characters(words, text.ref(line), allowed_in_scroll_text,
                         "the scroll text's characters (A-Z 0-9 ! \" ' ( ) * , - . @ and space)",
                         diag);
        // Each line break in the asset becomes one space, and it counts towards the length: lines
        // of 10 and 5 characters give 16. Rewrapping the text therefore changes the total.
        if (!joined.empty()) joined += ' ';
        joined += words;
    }
    int length = static_cast<int>(joined.size());
    if (length != SCROLL_TEXT_LENGTH)
        diag.error(text.end_ref(),
                   "the scroll text is " + std::to_string(length) + " characters, " +
                       std::to_string(std::abs(length - SCROLL_TEXT_LENGTH)) +
                       (length > SCROLL_TEXT_LENGTH ? " too many" : " too few") +
                       " (it must be exactly " + std::to_string(SCROLL_TEXT_LENGTH) + ")");
    return joined;
}

std::string read_one_line(const SourceText& text, int max_length, Diagnostics& diag) {
    std::string found;
    int count = 0;
    for (const SourceLine& line : text.lines) {
        if (is_blank_or_comment(line.text)) continue;
        // The first line is the one that counts. Each further one gets its own message and is
        // otherwise ignored.
        if (++count > 1) {
            diag.error(text.ref(line), "this file holds one line of text only");
            continue;
        }
        found = std::string(trim(line.text));
        check_length(found, text.ref(line), max_length, "the line", diag);
        check_characters(found, text.ref(line), allowed_in_text, TEXT_SET, diag);
    }
    if (count == 0) diag.error(text.end_ref(), "this file holds no line of text");
    return found;
}

std::vector<std::uint8_t> title_table_bytes(const std::vector<std::string>& titles) {
    // Two leading bytes, then 22 for each title: a two-byte offset with the low byte first, 19
    // characters and a zero. Nine titles make 2 + 9 * 22 = 200 bytes.
    std::vector<std::uint8_t> bytes = {TITLE_COUNT, 0};
    // Stops at the shorter list, so a wrong number of titles can't read past TITLE_OFFSETS.
    for (std::size_t i = 0; i < titles.size() && i < TITLE_OFFSETS.size(); ++i) {
        bytes.push_back(static_cast<std::uint8_t>(TITLE_OFFSETS[i] & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(TITLE_OFFSETS[i] >> 8));
        bytes.insert(bytes.end(), titles[i].begin(), titles[i].end());
        bytes.push_back(0);
    }
    return bytes;
}

// The lines follow each other without a count or offsets, so a line can be found by position only
// if all are 31 characters long, 32 with the zero.
std::vector<std::uint8_t> slogans_bytes(const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back(0);
    }
    return bytes;
}

std::vector<std::uint8_t> scroll_text_bytes(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The closing zero makes 1898 bytes out of the 1897 characters.
    bytes.push_back(0);
    return bytes;
}

std::vector<std::uint8_t> sign_off_bytes(const std::string& line) {
    std::string padded = line;
    // Padding to 35 keeps the block at a fixed size: 1 + 35 + 3 characters and the zero make 40
    // bytes. A longer line is not cut and would enlarge it.
    if (static_cast<int>(padded.size()) < SIGN_OFF_LENGTH) padded.resize(SIGN_OFF_LENGTH, ' ');
    std::string text = "\n" + padded + "\n\r$";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

} // namespace bake
