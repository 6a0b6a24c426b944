// An output file written under a temporary name beside its final one and renamed into place only
// once it is complete, so that no reader ever finds a half-written file under the final name.
// It opens nothing itself: a writer creates temp_path() with whatever library it uses.
#pragma once

#include <string>
#include <string_view>

namespace md::outputs {

class PendingFile {
  public:
    // The temporary name is `.NAME.partPID` in the final file's folder (the same file system, so
    // the rename is atomic; hidden and without the final extension, so no player lists it).
    // When the final path exists and is not a regular file (a device such as /dev/null, a pipe)
    // it is written directly: a rename would put a plain file in the device's place.
    explicit PendingFile(std::string final_path);
    // Removes the temporary file unless commit() succeeded.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& temp_path() const { return temp_; }
    const std::string& final_path() const { return final_; }

    // Renames the temporary file to the final name; throws OutputError (naming the final file and
    // the system's reason) when it cannot, and the temporary file is removed.
    void commit();
    // Removes the temporary file now; safe to call more than once.
    void discard();

  private:
    std::string final_, temp_;
    bool open_ = true;
};

// Writes `bytes` to `path` under a temporary name and renames it into place; throws OutputError.
void write_whole_file(const std::string& path, std::string_view bytes);

// "PATH: REASON", the one-line form every output failure takes.
std::string output_failure(const std::string& path, const std::string& reason);

} // namespace md::outputs
