/*
 * Compares the output paths in pairs, in a fixed order of options, and words the first clash as an
 * error line.
 */
#include "app/output_paths.h"

#include <filesystem>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace md::app {

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    const bool a_exists = ::stat(a.c_str(), &sa) == 0, b_exists = ::stat(b.c_str(), &sb) == 0;
    if (a_exists && b_exists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // A path that exists and one that doesn't cannot be the same file.
    if (a_exists != b_exists) return false;
    // Neither could be read by stat, so there is no inode to compare; a path that fails to resolve
    // counts as different.
    std::error_code ea, eb;
    const auto pa = std::filesystem::weakly_canonical(a, ea);
    const auto pb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && pa == pb;
}

std::string output_paths_fault(const Options& o) {
    const std::vector<std::pair<const char*, const std::string*>> files = {
        {"--wav", &o.wav_file}, {"--vgm", &o.vgm_file}, {"--trace", &o.trace_file},
        {"--video", &o.video_file}, {"--png", &o.png_dir}};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& a = *files[i].second;
        if (a.empty()) continue;
        // Starting at i + 1 tests each pair once, at most 10 for five outputs.
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const std::string& b = *files[j].second;
            if (!b.empty() && same_file(a, b))
                return std::string(files[i].first) + " and " + files[j].first + " name one file, '" +
                       a + "'";
        }
    }
    return {};
}

} // namespace md::app
