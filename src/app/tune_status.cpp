#include "app/tune_status.h"

#include <unistd.h>

namespace md::app {

void tune_status_text(char (&out)[120], const music::TuneBlock& block, double seconds) {
    const music::PlayerState& s = block.state;
    const int length = music::song_length(block.module);
    const int pattern = music::order_pattern(block.module, s.order_index);
    const long tenths = static_cast<long>(seconds * 10);
    std::snprintf(out, sizeof out, "order %d/%d  pattern %d  row %2d  %ld:%02ld.%ld  speed %d",
                  s.order_index, length, pattern, s.row_index, tenths / 600, tenths / 10 % 60,
                  tenths % 10, s.speed);
}

TuneStatus::TuneStatus(std::FILE* out)
    : out_(out), active_(out != nullptr && ::isatty(::fileno(out)) == 1) {}

TuneStatus::~TuneStatus() {
    clear();
}

void TuneStatus::update(const music::TuneBlock& block, double seconds) {
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    char text[120];
    tune_status_text(text, block, seconds);
    std::fprintf(out_, "\r\033[K%s", text);
    std::fflush(out_);
    shown_ = true;
}

void TuneStatus::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    shown_ = false;
}

} // namespace md::app
