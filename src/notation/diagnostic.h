// A message about a place in a source file, printed as "file:line: error: message" (line 0 leaves
// the line out). The tools collect these instead of stopping at the first fault.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace md::notation {

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

// Control bytes (below 0x20, and 0x7F) as \xNN, so that text quoted from a source or a file name
// cannot move the cursor or change the terminal's state when a message is printed.
inline std::string escape_for_terminal(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

inline std::string format_diagnostic(const Diagnostic& d, const char* kind = "error") {
    std::string out = escape_for_terminal(d.file);
    if (d.line > 0) out += ":" + std::to_string(d.line);
    return out + ": " + kind + ": " + escape_for_terminal(d.message);
}

} // namespace md::notation
