/*
 * Tells a caller that keeps asking whether one file was saved. The constructor records the file's
 * state and puts an inotify watch on its folder; when no watch can be had, fd_ stays -1 and
 * changed() compares stat results instead, at most once in 500 ms.
 */
#include "app/file_watch.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

namespace md::app {
namespace {

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(500);

bool same_file_state(const struct ::stat& a, const struct ::stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

FileWatch::FileWatch(std::string path, bool poll_only)
    : path_(std::move(path)), next_poll_(std::chrono::steady_clock::now() + POLL_INTERVAL) {
    const std::filesystem::path p(path_);
    name_ = p.filename().string();
    existed_ = ::stat(path_.c_str(), &last_) == 0;
    if (poll_only) return;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    if (::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileWatch::~FileWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileWatch::changed() {
    if (fd_ < 0) return poll_changed();
    bool ours = false;
    alignas(struct inotify_event) char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break; // EAGAIN: nothing more now
        // Records vary in length, a header plus `len` bytes of name, so the step is their sum.
        // Events for the folder's other files are dropped by name, and several saves read in one
        // call count as one change.
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            if (e->len > 0 && name_ == e->name) ours = true;
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
        }
    }
    return ours;
}

bool FileWatch::poll_changed() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_poll_) return false;
    next_poll_ = now + POLL_INTERVAL;
    struct ::stat now_state {};
    const bool exists = ::stat(path_.c_str(), &now_state) == 0;
    // A file that vanished and came back counts as changed even with the same state. While it is
    // gone nothing is reported.
    const bool differs = exists && (!existed_ || !same_file_state(now_state, last_));
    existed_ = exists;
    if (exists) last_ = now_state;
    return differs;
}

} // namespace md::app
