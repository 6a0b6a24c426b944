// A scratch file path of the running test's own: CTest runs tests in parallel processes, so a
// fixed name in the shared temporary folder would be written by several tests at once.
#pragma once

#include <string>

namespace md::test {

// TempDir/<pid>-<suite>.<test>-<name>
std::string temp_path(const std::string& name);

} // namespace md::test
