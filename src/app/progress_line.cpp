/*
 * Redraws one terminal line: each write returns to the left edge, erases the old text and ends
 * without a newline, so it is flushed by hand.
 */
#include "app/progress_line.h"

#include <unistd.h>

namespace md::app {
namespace {

std::string minutes_seconds(double seconds) {
    // Adding 0.5 rounds to the nearest second: 89.6 prints as 1:30.
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

} // namespace

ProgressLine::ProgressLine(std::FILE* out)
    : out_(out), active_(out != nullptr && ::isatty(::fileno(out)) == 1),
      start_(std::chrono::steady_clock::now()), last_() {}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::update(const std::string& what, double fraction, double overall) {
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    // With no line standing, an update draws at once; otherwise one within 200 ms of the last
    // drawn update is dropped.
    if (shown_ && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    std::string line = what + "  " + std::to_string(static_cast<int>(fraction * 100)) +
                       "%  elapsed " + minutes_seconds(elapsed);
    // After 30 s at 0.25 overall, 30 * 0.75 / 0.25 leaves 90 s; the floor also keeps zero out of
    // the division.
    if (overall > 0.01) line += "  remaining " + minutes_seconds(elapsed * (1 - overall) / overall);
    std::fprintf(out_, "\r\033[K%s", line.c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::note(const std::string& text) {
    if (!active_) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(out_, "\r\033[K%s  elapsed %s", text.c_str(), minutes_seconds(elapsed).c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::show(const char* text) {
    if (!active_) return;
    std::fprintf(out_, "\r\033[K%s", text);
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::clear() {
    // shown_ turns true only past an active_ check, so out_ is not null below.
    if (!shown_) return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    shown_ = false;
}

} // namespace md::app
