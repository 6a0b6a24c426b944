// The baker's list of broken rules, each kept as "file:line: message" so that a build log points
// straight at the asset line (or the generator) to mend. It only collects: printing and stopping
// the build are main()'s business.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

// Where a piece of content came from: an asset file and line, or a generator's source line.
struct SourceRef {
    std::string file;
    int line = 0;
};

// The source line of the calling generator, for content made by code rather than read from a file.
SourceRef generator_ref(std::source_location at = std::source_location::current());

struct Diagnostics {
    std::vector<std::string> errors;

    void error(const SourceRef& at, std::string_view message);
    bool ok() const { return errors.empty(); }
    // True when some message contains `text`.
    bool mentions(std::string_view text) const;
    // True when some message points into `file`.
    bool has_error_in(std::string_view file) const;
};

} // namespace bake
