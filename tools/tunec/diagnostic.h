// A message about a place in a source file, printed as "file:line: error: message" (line 0 leaves
// the line out). The tools collect these instead of stopping at the first fault.
#pragma once

#include <string>
#include <vector>

namespace tunec {

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

inline std::string format_diagnostic(const Diagnostic& d, const char* kind = "error") {
    std::string out = d.file;
    if (d.line > 0) out += ":" + std::to_string(d.line);
    return out + ": " + kind + ": " + d.message;
}

} // namespace tunec
