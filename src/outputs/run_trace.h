// The platform trace of a whole run, when --trace asks for one: the trace file and the four
// decorators around the run's ports. Shared by the headless and the windowed runs. The file is
// written under a temporary name and takes its own at finish(); a run that fails leaves none.
#pragma once

#include "outputs/pending_file.h"
#include "platform/trace.h"
#include "show/show_state.h"

#include <cstdio>
#include <optional>
#include <string>

namespace md::outputs {

class RunTrace {
  public:
    // An empty `path` traces nothing. Throws OutputError when the file cannot be created; a line
    // that cannot be written throws OutputError out of the port call that made it.
    RunTrace(const std::string& path, show::Ports inner);
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    // The decorators when tracing, else the ports themselves.
    show::Ports ports();
    // Closes the file and gives it its name; throws OutputError when either fails.
    void finish();

  private:
    show::Ports inner_;
    std::optional<PendingFile> pending_;
    std::FILE* file_ = nullptr;
    std::optional<platform::TraceLog> log_;
    std::optional<platform::TracingVga> vga_;
    std::optional<platform::TracingKeyboard> keyboard_;
    std::optional<platform::TracingDos> dos_;
    std::optional<platform::TracingOpl> opl_;
};

} // namespace md::outputs
