// run_lint_command: loads and validates the module, lints it at its tick rate, prints the report.
#include "app/lint_command.h"

#include "app/module_source.h"
#include "lint/lint.h"

namespace md::app {

int run_lint_command(const Options& o, std::FILE* out, std::FILE* err) {
    const std::optional<ModuleSource> src = load_command_module(o, err);
    if (!src) return 1;
    const music::TickRatePair rate = chosen_rate(o, *src);
    const lint::TuneReport report = lint::lint_tune(src->module, rate, src->name);
    std::fputs(lint::format_report(report).c_str(), out);
    return lint::has_hard_findings(report) ? 1 : 0;
}

} // namespace md::app
