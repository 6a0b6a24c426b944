// Reads the soak length from the environment.
#include "soak_length.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace md::soak {

// Parses the whole variable as a decimal number; empty text, a sign, overflow or trailing
// characters, as in 500x, all give 0 instead of the default.
std::uint32_t soak_frames(std::uint32_t short_default) {
    const char* text = std::getenv("MUSICDISK_SOAK_FRAMES");
    if (!text) return short_default;
    std::uint32_t frames = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, frames);
    return ec == std::errc() && stop == end ? frames : 0;
}

} // namespace md::soak
