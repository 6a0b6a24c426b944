// The one failure of the output files: a file that cannot be created, written or completed. It
// ends the run; main() reports the message and exits with status 1.
#pragma once

#include <string>

namespace md::outputs {

struct OutputError {
    std::string message;
};

} // namespace md::outputs
