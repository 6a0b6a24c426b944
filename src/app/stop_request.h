// SIGINT, SIGTERM, SIGHUP and SIGQUIT turned into a request that a long command polls, so that it
// can end through its own quit path, complete or remove its files and say so. Handlers are
// installed while any StopRequest lives (they nest) and the earlier ones put back after the last.
// A signal already ignored when the first one is made (nohup, a background job) stays ignored.
// A second signal while the first is being handled ends the program at once, the default way.
#pragma once

#include "platform/frame_observer.h"

#include <cstdint>
#include <cstdio>

namespace md::app {

// Thrown between frames when a stop was requested, for the command to report.
struct StopRequested {};

class StopRequest {
  public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    bool requested() const { return signal() != 0; }
    // The signal that asked for the stop, 0 while none has.
    int signal() const;
};

// The exit status of a run a signal stopped: 128 + the signal's number (130 for SIGINT, 143 for
// SIGTERM, 129 for SIGHUP, 131 for SIGQUIT).
int stopped_status(int signal);
// "SIGINT" and the like.
const char* signal_name(int signal);

// At each retrace, turns a requested stop into the show's quit request (platform::QuitRequested),
// so the show ends by its own quit: chip silenced, text mode, sign-off, every file complete.
class StopToQuit : public platform::FrameObserver {
  public:
    explicit StopToQuit(const StopRequest& stop) : stop_(stop) {}
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

  private:
    const StopRequest& stop_;
};

} // namespace md::app
