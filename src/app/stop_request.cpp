/*
 * A signal handler stores the signal's number in one process-wide flag, which callers poll. The
 * first live object clears the flag, saves the current handlers and installs its own; the last one
 * to go restores them. Flag, count and saved handlers are plain globals, so threads must not make
 * or destroy these objects at the same time.
 */
#include "app/stop_request.h"

#include "platform/run_end.h"

#include <csignal>

namespace md::app {
namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int STOP_SIGNAL_COUNT = sizeof STOP_SIGNALS / sizeof STOP_SIGNALS[0];

volatile std::sig_atomic_t stop_signal = 0;
int live_requests = 0;
struct sigaction earlier[STOP_SIGNAL_COUNT];
bool handled[STOP_SIGNAL_COUNT];

void request_stop(int sig) {
    if (stop_signal != 0) { // asked twice: the user wants out now
        // The signal is blocked while its own handler runs, so the raised one takes its default
        // action once this returns.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    stop_signal = sig;
}

} // namespace

StopRequest::StopRequest() {
    // A nested object returns here, so it cannot clear a stop already requested.
    if (live_requests++ > 0) return;
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i) {
        sigaction(STOP_SIGNALS[i], nullptr, &earlier[i]);
        handled[i] = earlier[i].sa_handler != SIG_IGN;
        if (handled[i]) sigaction(STOP_SIGNALS[i], &action, nullptr);
    }
}

StopRequest::~StopRequest() {
    if (--live_requests > 0) return;
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i)
        if (handled[i]) sigaction(STOP_SIGNALS[i], &earlier[i], nullptr);
}

int StopRequest::signal() const {
    return stop_signal;
}

int stopped_status(int signal) {
    return 128 + signal;
}

const char* signal_name(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
    }
}

void StopToQuit::retrace_begins(std::uint32_t, const platform::VideoState&) {
    if (stop_.requested()) throw platform::QuitRequested{};
}

} // namespace md::app
