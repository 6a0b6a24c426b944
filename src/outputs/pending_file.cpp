// Temporary name, rename on completion, removal otherwise.
#include "outputs/pending_file.h"

#include "outputs/output_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace md::outputs {

std::string output_failure(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

PendingFile::PendingFile(std::string final_path) : final_(std::move(final_path)) {
    struct stat st {};
    // A failing stat, as for a file that does not exist yet, also leads to the temporary name.
    if (::stat(final_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        temp_ = final_;
        open_ = false; // nothing to rename or remove
        return;
    }
    const std::filesystem::path p(final_);
    // For "out/a.wav" in process 123 this gives "out/.a.wav.part123".
    const std::string name = "." + p.filename().string() + ".part" + std::to_string(::getpid());
    temp_ = (p.parent_path() / name).string();
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::commit() {
    if (!open_) return;
    if (std::rename(temp_.c_str(), final_.c_str()) != 0) {
        // The reason is copied before discard(), whose remove() may change errno.
        const std::string reason = std::strerror(errno);
        discard();
        throw OutputError{output_failure(final_, reason)};
    }
    // From now on the destructor leaves the file alone.
    open_ = false;
}

void PendingFile::discard() {
    if (!open_) return;
    open_ = false;
    std::remove(temp_.c_str());
}

void write_whole_file(const std::string& path, std::string_view bytes) {
    PendingFile file(path);
    std::FILE* f = std::fopen(file.temp_path().c_str(), "wb");
    if (f == nullptr) throw OutputError{output_failure(path, std::strerror(errno))};
    // Buffered bytes may reach the disk only in fclose, so both results count. errno is saved in
    // between because fclose can overwrite it; the message uses the saved value if the write
    // failed, otherwise the one from fclose. Each throw unwinds `file`, which removes the
    // temporary file.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int error = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        throw OutputError{output_failure(path, std::strerror(written ? errno : error))};
    file.commit();
}

} // namespace md::outputs
