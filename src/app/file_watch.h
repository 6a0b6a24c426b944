// Notices when a file is saved: through the kernel's file-change notification (inotify) on the
// file's folder, so a save that writes a new file and renames it over the old one is seen like a
// save in place, or, where that is not to be had, by looking at the file's modification time,
// size and inode twice a second. It never blocks and reads nothing of the file itself.
#pragma once

#include <chrono>
#include <string>
#include <sys/stat.h>

namespace md::app {

class FileWatch {
  public:
    // `poll_only`: look at the file's times even where notification works (tests use it).
    explicit FileWatch(std::string path, bool poll_only = false);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // True when the file may have changed since the last call: it was written and closed, renamed
    // onto the path, or (polling) its times differ. A file that is gone is waited for.
    bool changed();
    // True when the kernel's notification is in use, false when polling.
    bool notified() const { return fd_ >= 0; }

  private:
    bool poll_changed();

    std::string path_, name_;
    int fd_ = -1;
    struct ::stat last_ {};
    bool existed_ = false;
    std::chrono::steady_clock::time_point next_poll_;
};

} // namespace md::app
