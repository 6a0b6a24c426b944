// The program run as a separate process from a test, with no display, so that what it loads and
// how it exits are the program's own. Its standard output is dropped.
#pragma once

#include <string>

namespace md::test {

struct ProgramRun {
    int status = -1; // the exit status; -1 when it did not exit on its own
    std::string err; // what it wrote on stderr
};

// Runs `program args` under `env` (e.g. "LD_DEBUG=files") through the shell; `args` is given to
// the shell as it stands.
ProgramRun run_program(const std::string& program, const std::string& args,
                       const std::string& env = "");

} // namespace md::test
