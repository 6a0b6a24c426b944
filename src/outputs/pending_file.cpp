// Temporary name, rename on completion, removal otherwise.
#include "outputs/pending_file.h"

#include "outputs/output_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace md::outputs {

std::string output_failure(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

PendingFile::PendingFile(std::string final_path) : final_(std::move(final_path)) {
    const std::filesystem::path p(final_);
    const std::string name = "." + p.filename().string() + ".part" + std::to_string(::getpid());
    temp_ = (p.parent_path() / name).string();
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::commit() {
    if (!open_) return;
    if (std::rename(temp_.c_str(), final_.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        throw OutputError{output_failure(final_, reason)};
    }
    open_ = false;
}

void PendingFile::discard() {
    if (!open_) return;
    open_ = false;
    std::remove(temp_.c_str());
}

} // namespace md::outputs
