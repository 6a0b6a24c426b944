// One line of progress on a terminal, rewritten in place: what is being made, how far it is, the
// time taken and the time left. On anything but a terminal (a pipe, a log file) it prints nothing,
// so logs stay clean. Updates come at most a few times a second.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace md::app {

class ProgressLine {
  public:
    explicit ProgressLine(std::FILE* out);
    // Clears the line.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // `what` is `fraction` (0..1) done; the time left is estimated from the whole run so far,
    // whose share of all the work is `overall` (0..1). A negative `overall` shows no estimate.
    void update(const std::string& what, double fraction, double overall);
    // A line of its own making, with the time taken.
    void note(const std::string& text);
    // A line of its own making, as it is.
    void show(const char* text);
    // Clears the line now (before printing something else).
    void clear();

  private:
    std::FILE* out_;
    bool active_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

} // namespace md::app
