// Replays the key-script and notation fuzz inputs kept in the repository through their harnesses:
// every fixture (an input that once broke one) must come through without aborting, and every
// seed, a well-formed input, must also be accepted, so the accepting paths are run as well.
#include "key_script_fuzz_harness.h"
#include "notation_fuzz_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace md::fuzz {
namespace {

std::filesystem::path source_dir() {
    const char* root = std::getenv("MUSICDISK_SOURCE_DIR");
    return root ? root : ".";
}

// Every input file in `dir` (the README that describes them is not one).
std::vector<std::pair<std::string, std::string>> inputs_in(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(entry.path().filename().string(),
                            std::string{std::istreambuf_iterator<char>(in), {}});
    }
    return inputs;
}

TEST(FuzzFixtures, KeyScriptsPassTheHarness) {
    for (const auto& [name, text] : inputs_in(source_dir() / "tests/fuzz/key_script_corpus")) {
        SCOPED_TRACE(name);
        fuzz_one_key_script(text);
    }
    const auto seeds = inputs_in(source_dir() / "tests/fuzz/key_script_seeds");
    EXPECT_FALSE(seeds.empty());
    for (const auto& [name, text] : seeds) EXPECT_TRUE(fuzz_one_key_script(text)) << name;
}

TEST(FuzzFixtures, KeyScriptRefusalsPassTheHarness) {
    for (const char* text : {"1:press", "0:tap:a,x:tap:a", "3:hold:a", "4294967296:tap:a"})
        EXPECT_FALSE(fuzz_one_key_script(text)) << text;
}

TEST(FuzzFixtures, NotationSourcesPassTheHarness) {
    for (const auto& [name, text] : inputs_in(source_dir() / "tests/fuzz/notation_corpus")) {
        SCOPED_TRACE(name);
        fuzz_one_notation(text);
    }
    auto seeds = inputs_in(source_dir() / "tests/fuzz/notation_seeds");
    EXPECT_FALSE(seeds.empty());
    // The built-in tunes are seeds too: real sources, every feature a composer uses.
    for (auto& tune : inputs_in(source_dir() / "assets/tunes")) seeds.push_back(std::move(tune));
    for (const auto& [name, text] : seeds) EXPECT_TRUE(fuzz_one_notation(text)) << name;
}

TEST(FuzzFixtures, NotationRefusalsPassTheHarness) {
    for (const char* text : {"", "title \"A\"\nauthor \"B\"\npattern 1\norder 0\n",
                             "title \"A\nauthor \"B\"\npattern 0\norder 0 0 9\n"})
        EXPECT_FALSE(fuzz_one_notation(text)) << text;
}

} // namespace
} // namespace md::fuzz
