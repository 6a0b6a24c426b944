// The line a tune played alone shows on a terminal: order entry, pattern, row, time and speed,
// rewritten in place a few times a second. On anything but a terminal it prints nothing.
#pragma once

#include "music/player_state.h"

#include <chrono>
#include <cstdio>

namespace md::app {

// "order 4/12  pattern 7  row 23  0:41.3  speed 6" into `out`.
void tune_status_text(char (&out)[120], const music::TuneBlock& block, double seconds);

class TuneStatus {
  public:
    explicit TuneStatus(std::FILE* out);
    ~TuneStatus();
    TuneStatus(const TuneStatus&) = delete;
    TuneStatus& operator=(const TuneStatus&) = delete;

    // Shows where `block` plays, `seconds` into the run; at most ten times a second.
    void update(const music::TuneBlock& block, double seconds);
    void clear();

  private:
    std::FILE* out_;
    bool active_, shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace md::app
