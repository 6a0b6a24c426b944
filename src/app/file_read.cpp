// Bounded whole-file reads through the system calls, so the reason for a failure is the system's.
#include "app/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace md::app {

std::optional<std::string> read_bounded_file(const std::string& path, std::size_t limit,
                                             std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = path + ": cannot read the file: " + reason;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close_fd{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a directory");
    // One byte past the limit tells a file at the limit from a longer one.
    std::string data;
    std::size_t have = 0;
    while (have <= limit) {
        if (data.size() < have + 65536) data.resize(std::min(have + 65536, limit + 1));
        const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > limit) {
        error = path + ": larger than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    data.resize(have);
    return data;
}

} // namespace md::app
