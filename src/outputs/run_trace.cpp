/*
 * Stacks the layers of a traced run: the pending file supplies a temporary path, file_ writes to
 * it, and one log on that handle is shared by the four decorators. With an empty path none of them
 * is built, so a null file_ and an empty log_ mark an untraced run.
 */
#include "outputs/run_trace.h"

#include "outputs/output_error.h"

#include <cerrno>
#include <cstring>

namespace md::outputs {
namespace {

void trace_write_failed(void* context, int error) {
    const auto* pending = static_cast<const PendingFile*>(context);
    throw OutputError{output_failure(pending->final_path(), std::strerror(error))};
}

} // namespace

RunTrace::RunTrace(const std::string& path, show::Ports inner) : inner_(inner) {
    if (path.empty()) return;
    pending_.emplace(path);
    file_ = std::fopen(pending_->temp_path().c_str(), "w");
    if (!file_) throw OutputError{output_failure(path, std::strerror(errno))};
    log_.emplace(file_, trace_write_failed, &*pending_);
    vga_.emplace(inner.vga, *log_);
    keyboard_.emplace(inner.keyboard, *log_);
    dos_.emplace(inner.dos, *log_);
    opl_.emplace(inner.opl, *log_);
}

RunTrace::~RunTrace() {
    if (file_) std::fclose(file_); // the pending file then removes what was written
}

void RunTrace::finish() {
    if (!file_) return;
    std::FILE* file = file_;
    // Cleared before the close, because a FILE must not be closed twice: if fclose fails and this
    // throws, the destructor finds null.
    file_ = nullptr;
    if (std::fclose(file) != 0)
        throw OutputError{output_failure(pending_->final_path(), std::strerror(errno))};
    pending_->commit();
}

show::Ports RunTrace::ports() {
    if (log_) return show::Ports{*vga_, *keyboard_, *dos_, *opl_};
    return inner_;
}

} // namespace md::outputs
