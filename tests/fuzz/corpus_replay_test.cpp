// Replays every kept fuzz fixture (inputs that once broke the validator or the player) and a
// batch of mutated modules through the fuzz harness; each must come through without aborting.
#include "music_fuzz_harness.h"

#include "support/module_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace md::fuzz {
namespace {

std::filesystem::path corpus_dir() {
    const char* root = std::getenv("MUSICDISK_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "tests/fuzz/music_corpus";
}

TEST(FuzzCorpus, EveryKeptFixturePassesTheHarness) {
    int fixtures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus_dir())) {
        if (entry.path().extension() != ".bin") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        fuzz_one_module(bytes);
        ++fixtures;
    }
    EXPECT_GT(fixtures, 0) << "no fixtures found in " << corpus_dir();
}

TEST(FuzzCorpus, MutatedBusyModulesPlayOrAreRefused) {
    using namespace md::test;
    ModuleBuilder b;
    b.orders({0, 1, 0}).instrument(1, test_instrument(1)).instrument(2, test_instrument(0));
    b.pattern({1, 2, 3, 1, 2, 3, 1, 2, 3}).pattern({3, 2, 1, 0, 0, 0, 1, 2, 3});
    b.track(0, {run(64)})
        .track_padded(1, {note_event(1, 7, 1, 0, 59), note_event(12, 7, 2, 1, 99), run(3),
                          note_event(5, 0, 1, 2, 99), effect_event(9, 31), effect_event(6, 70)})
        .track_padded(2, {note_event(3, 3, 2, 8, 1), note_event(9, 4, 0, 8, 0), effect_event(9, 1),
                          effect_event(9, 11), effect_event(7, 1)})
        .track_padded(3, {note_event(7, 2, 1, 3, 99), effect_event(4, 127), effect_event(5, 2),
                          note_event(15, 2, 31)});
    const Bytes base = b.build();
    std::mt19937 rng(99);
    int played = 0;
    for (int i = 0; i < 300; ++i) {
        Bytes bytes = base;
        // Change note-event bytes only (past the header), so most variants stay valid.
        for (int f = 0; f < 4; ++f)
            bytes[1072 + 36 + rng() % (bytes.size() - 1072 - 36)] =
                static_cast<std::uint8_t>(rng());
        played += fuzz_one_module(bytes);
    }
    EXPECT_GT(played, 0);
}

} // namespace
} // namespace md::fuzz
