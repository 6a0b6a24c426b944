// The platform trace of a whole run, when --trace asks for one: the trace file and the four
// decorators around the run's ports. Shared by the headless and the windowed runs.
#pragma once

#include "platform/trace.h"
#include "show/show_state.h"

#include <cstdio>
#include <optional>
#include <string>

namespace md::outputs {

class RunTrace {
  public:
    // An empty `path` traces nothing. Throws OutputError when the file cannot be created.
    RunTrace(const std::string& path, show::Ports inner);
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    // The decorators when tracing, else the ports themselves.
    show::Ports ports();

  private:
    show::Ports inner_;
    std::FILE* file_ = nullptr;
    std::optional<platform::TraceLog> log_;
    std::optional<platform::TracingVga> vga_;
    std::optional<platform::TracingKeyboard> keyboard_;
    std::optional<platform::TracingDos> dos_;
    std::optional<platform::TracingOpl> opl_;
};

} // namespace md::outputs
