#include "outputs/run_trace.h"

#include "outputs/output_error.h"

#include <cerrno>
#include <cstring>

namespace md::outputs {

RunTrace::RunTrace(const std::string& path, show::Ports inner) : inner_(inner) {
    if (path.empty()) return;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw OutputError{"cannot write trace file " + path + ": " + std::strerror(errno)};
    log_.emplace(file_);
    vga_.emplace(inner.vga, *log_);
    keyboard_.emplace(inner.keyboard, *log_);
    dos_.emplace(inner.dos, *log_);
    opl_.emplace(inner.opl, *log_);
}

RunTrace::~RunTrace() {
    if (file_) std::fclose(file_);
}

show::Ports RunTrace::ports() {
    if (log_) return show::Ports{*vga_, *keyboard_, *dos_, *opl_};
    return inner_;
}

} // namespace md::outputs
