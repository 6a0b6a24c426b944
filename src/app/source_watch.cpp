#include "app/source_watch.h"

#include "lint/lint.h"

#include <sstream>
#include <unistd.h>
#include <utility>

namespace md::app {

std::string hard_findings(const std::vector<std::uint8_t>& bytes, music::TickRatePair rate,
                          const std::string& name) {
    const music::ModuleCheck check = music::validate_module(bytes);
    if (!check.ok) return {};
    lint::TuneReport report = lint::lint_tune(*check.module, rate, name);
    std::erase_if(report.findings,
                  [](const lint::Finding& f) { return f.severity != lint::Severity::hard; });
    // The report's own lines for the findings; its figures are left out.
    std::istringstream lines(lint::format_report(report));
    std::string line, out;
    while (std::getline(lines, line))
        if (line.find(": error: ") != std::string::npos) out += line + "\n";
    return out;
}

SourceWatch::SourceWatch(std::string path, std::string text, std::FILE* err, bool poll_only)
    : path_(path), text_(std::move(text)), err_(err), file_(std::move(path), poll_only) {}

void SourceWatch::say(const std::string& text) const {
    if (text.empty()) return;
    // Over a status line the terminal may be showing.
    if (::isatty(::fileno(err_)) == 1) std::fputs("\r\033[K", err_);
    std::fputs(text.c_str(), err_);
    std::fflush(err_);
}

SourceWatch::~SourceWatch() {
    if (lint_.valid()) lint_.wait();
}

std::optional<ModuleSource> SourceWatch::poll() {
    print_lint_if_done(false);
    // The first call looks at the file whatever the watch says: a save may have come between
    // the reading of the playing version and the start of the watch.
    if (!file_.changed() && !std::exchange(first_poll_, false)) return std::nullopt;
    first_poll_ = false;
    std::string error;
    std::optional<std::string> text = read_source_text(path_, error);
    // Gone or unreadable for now (a save by rename is half done): the next change brings it back.
    if (!text || *text == text_) return std::nullopt;
    text_ = std::move(*text);
    std::optional<ModuleSource> source = compile_module_source(path_, text_, error);
    if (!source) {
        say(error + "\nmusicdisk: " + path_ + " does not compile; the last version plays on\n");
    }
    return source;
}

void SourceWatch::lint(const ModuleSource& source) {
    // One lint at a time: a version saved while one runs waits for it (a later save replaces it).
    next_lint_ = LintJob{source.bytes, source.rate, source.name};
    print_lint_if_done(false);
}

void SourceWatch::finish_lint() {
    print_lint_if_done(true);
    print_lint_if_done(true);
}

void SourceWatch::print_lint_if_done(bool wait) {
    if (lint_.valid()) {
        if (!wait && lint_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        say(lint_.get());
    }
    if (next_lint_) {
        lint_ = std::async(std::launch::async, hard_findings, std::move(next_lint_->bytes),
                           next_lint_->rate, std::move(next_lint_->name));
        next_lint_.reset();
    }
}

} // namespace md::app
