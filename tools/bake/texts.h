// The texts of the release read from assets/texts/: the nine titles, the twelve two-line slogans,
// the scroll text, the banner's line and the sign-off; each checked for its length and character
// set, padded as the resource wants it, and packed into its resource bytes. Glyph pictures are
// fonts.h's business.
#pragma once

#include "bake/source_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bake {

inline constexpr int TITLE_COUNT = 9;
inline constexpr int TITLE_LENGTH = 19;
inline constexpr int SLOGAN_COUNT = 12;
inline constexpr int SLOGAN_LINE_LENGTH = 31;
inline constexpr int SCROLL_TEXT_LENGTH = 1897;
inline constexpr int SIGN_OFF_LENGTH = 35;
inline constexpr int BANNER_LENGTH = 20; // 20 glyphs of 9 rows, less the last blank one, fill 179

// Screen offsets of the nine titles, in menu order (rows 58 + 15 i, columns per title).
inline constexpr std::array<std::uint16_t, TITLE_COUNT> TITLE_OFFSETS = {
    18605, 23401, 28205, 33005, 37801, 42600, 47405, 52201, 57001};

// `text` centred in `width` characters with spaces (an odd spare space goes to the right).
std::string centred(const std::string& text, int width);

// titles.txt: nine lines, one title each, at most 19 characters; returned centred to 19.
std::vector<std::string> read_titles(const SourceText& text, Diagnostics& diag);
// slogans.txt: twelve slogans of two lines each, separated by blank lines, lines at most 31
// characters; returned as 24 lines centred to 31.
std::vector<std::string> read_slogans(const SourceText& text, Diagnostics& diag);
// scroll.txt: the lines, trimmed and joined with one space, must make exactly 1,897 characters:
// the size of the resource set's SCROLL_TEXT table (src/res/resources.h).
std::string read_scroll_text(const SourceText& text, Diagnostics& diag);
// A file of one line of at most `max_length` characters (the banner, the sign-off), returned
// as written.
std::string read_one_line(const SourceText& text, int max_length, Diagnostics& diag);

// TITLE_TABLE: count 9, then per title its 16-bit offset, its text and a NUL.
std::vector<std::uint8_t> title_table_bytes(const std::vector<std::string>& titles);
// SLOGANS: per slogan its two lines, each followed by a NUL (64 bytes).
std::vector<std::uint8_t> slogans_bytes(const std::vector<std::string>& lines);
// SCROLL_TEXT: the characters and a NUL.
std::vector<std::uint8_t> scroll_text_bytes(const std::string& text);
// SIGN_OFF: line feed, the line padded to 35 with spaces, line feed, carriage return, '$', NUL.
std::vector<std::uint8_t> sign_off_bytes(const std::string& line);

} // namespace bake
