// Collecting the baker's messages; see diagnostics.h.
#include "bake/diagnostics.h"

namespace bake {

// The default argument is evaluated where the call is written, so `at` names the caller's line
// rather than this one.
SourceRef generator_ref(std::source_location at) {
    return {at.file_name(), static_cast<int>(at.line())};
}

void Diagnostics::error(const SourceRef& at, std::string_view message) {
    errors.push_back(at.file + ":" + std::to_string(at.line) + ": " + std::string(message));
}

bool Diagnostics::mentions(std::string_view text) const {
    for (const std::string& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

bool Diagnostics::has_error_in(std::string_view file) const {
    // The colon ends the file name, so "a.txt" does not match a message for "a.txt2".
    std::string prefix = std::string(file) + ":";
    for (const std::string& e : errors)
        if (e.starts_with(prefix)) return true;
    return false;
}

} // namespace bake
