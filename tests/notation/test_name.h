// Names for table-driven GoogleTest cases, made from each case's description.
#pragma once

#include <cctype>
#include <string>

namespace md::notation::test {

// Letters and digits kept, words joined in UpperCamelCase: "song length 0" -> "SongLength0".
inline std::string test_name(const char* what) {
    std::string out;
    bool upper = true;
    for (const char* p = what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

} // namespace md::notation::test
