#include "app/tune_status.h"

#include <unistd.h>

namespace md::app {

std::string tune_status_text(const music::TuneBlock& block, double seconds) {
    const music::PlayerState& s = block.state;
    const int length = music::song_length(block.module);
    const int pattern = music::order_pattern(block.module, s.order_index);
    const long tenths = static_cast<long>(seconds * 10);
    char text[120];
    std::snprintf(text, sizeof text, "order %d/%d  pattern %d  row %2d  %ld:%02ld.%ld  speed %d",
                  s.order_index, length, pattern, s.row_index, tenths / 600, tenths / 10 % 60,
                  tenths % 10, s.speed);
    return text;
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
    std::fprintf(out_, "\r\033[K%s", tune_status_text(block, seconds).c_str());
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
