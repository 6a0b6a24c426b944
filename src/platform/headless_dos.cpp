/*
 * Serves clock reads from the scripted values until they run out, then from the system clock, and
 * writes console text to the stream it was given.
 */
#include "platform/headless_dos.h"

#include <chrono>
#include <cstring>

namespace md::platform {

std::uint8_t HeadlessDos::clock_hundredths() {
    if (next_ < scripted_.size()) return scripted_[next_++];
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // 12345 ms is 1234 hundredths, and 1234 % 100 gives 34.
    return static_cast<std::uint8_t>((ms / 10) % 100);
}

void HeadlessDos::print_text(const char* text) {
    const char* end = std::strchr(text, '$');
    const std::size_t n = end ? static_cast<std::size_t>(end - text) : std::strlen(text);
    std::fwrite(text, 1, n, out_);
    std::fflush(out_);
}

void HeadlessDos::exit_program() {
    throw ProgramExit{};
}

} // namespace md::platform
