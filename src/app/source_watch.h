// `tune FILE.tune --watch`: follows a notation source's saves. Each save whose text differs from
// the last one seen is compiled; a version that compiles is handed on, and the lint's hard
// findings for it are printed one a line once the lint (run beside the playing, on a thread of its
// own) has heard it. A version that does not compile has its messages printed once; the caller
// keeps playing what it has. It plays nothing itself.
#pragma once

#include "app/file_watch.h"
#include "app/module_source.h"

#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace md::app {

class SourceWatch {
  public:
    // `text` is the version playing now; messages go to `err`.
    SourceWatch(std::string path, std::string text, std::FILE* err, bool poll_only = false);
    ~SourceWatch();

    // A new version that compiles, when the file has been saved with a different text since the
    // last call; nothing otherwise. Never blocks on the file or the lint.
    std::optional<ModuleSource> poll();
    // Starts the lint of `source` (the playing version); its hard findings print when it is done.
    void lint(const ModuleSource& source);
    // Waits for a lint under way and prints what it found (tests and the end of a run use it).
    void finish_lint();

    const FileWatch& file() const { return file_; }
    // Prints `text` on the messages' stream, over the status line on a terminal.
    void say(const std::string& text) const;

  private:
    void print_lint_if_done(bool wait);

    std::string path_, text_;
    std::FILE* err_;
    bool first_poll_ = true;
    FileWatch file_;
    struct LintJob {
        std::vector<std::uint8_t> bytes;
        music::TickRatePair rate;
        std::string name;
    };
    std::future<std::string> lint_;
    std::optional<LintJob> next_lint_;
};

// The hard findings of the lint of `bytes` at `rate`, one line each ("" when there are none).
std::string hard_findings(const std::vector<std::uint8_t>& bytes, music::TickRatePair rate,
                          const std::string& name);

} // namespace md::app
