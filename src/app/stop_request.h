// Ctrl+C (SIGINT) and SIGTERM turned into a request that a long command polls, so that it can
// stop between frames, complete or remove its files and say so. One at a time: the handlers are
// installed for the object's lifetime and the default ones put back after.
#pragma once

namespace md::app {

// Thrown between frames when a stop was requested, for the command to report.
struct StopRequested {};

class StopRequest {
  public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    bool requested() const;
};

} // namespace md::app
