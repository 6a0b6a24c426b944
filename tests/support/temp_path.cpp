/*
 * Builds the path from process id, test name and file name, so parallel tests stay apart.
 */
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace md::test {

std::string temp_path(const std::string& name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string id = std::to_string(::getpid());
    if (info) id += std::string("-") + info->test_suite_name() + "." + info->name();
    for (char& c : id) {
        // Parameterised test names contain slashes, which would otherwise read as folders.
        if (c == '/') c = '_';
    }
    return ::testing::TempDir() + id + "-" + name;
}

} // namespace md::test
