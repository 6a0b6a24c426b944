// printf-style formatting into a std::string, for the lint's finding texts and figures.
#pragma once

#include <cstdio>
#include <string>

namespace md::lint {

template <typename... Args> std::string format(const char* fmt, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

} // namespace md::lint
