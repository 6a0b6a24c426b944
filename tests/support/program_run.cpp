/*
 * Runs a program through the shell and hands back its exit status and stderr text, which travels
 * through a scratch file of the running test.
 */
#include "support/program_run.h"

#include "support/temp_path.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace md::test {

ProgramRun run_program(const std::string& program, const std::string& args,
                       const std::string& env) {
    const std::string err = temp_path("program-err.txt");
    // The display variables are removed before the caller's `env` settings apply, so a test can
    // still set one of them.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env +
                                " '" + program + "' " + args + " >/dev/null 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    std::ostringstream s;
    s << in.rdbuf();
    in.close();
    std::remove(err.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

} // namespace md::test
