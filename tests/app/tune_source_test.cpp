// `tune FILE.tune`: a source plays exactly as its compiled module does; a source that does not
// compile and a --from outside the song are refused before anything plays; --solo and --mute
// change what is heard and nothing the player does.
#include "app/options.h"
#include "app/tune_command.h"
#include "command_run.h"
#include "notation/compile.h"
#include "notation/tempo_mark.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace md::app {
namespace {

// Falls back to the current directory when the variable is unset, so the tests that read a tune
// then need to be run from the top of the source tree.
std::string source_dir() {
    const char* dir = std::getenv("MUSICDISK_SOURCE_DIR");
    return dir ? dir : ".";
}

// A file that cannot be opened reads as an empty string with no failure, so a caller comparing two
// files has to check that there is something in them.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream is closed at the end of the statement, so the text is on disk before a
// following command opens the path.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

CommandRun tune(std::vector<std::string> args) {
    args.insert(args.begin(), "tune");
    return run_command(run_tune_command, args);
}

const std::string GLASS_OCEAN = "/assets/tunes/03-glass-ocean.tune";

// The module run is given its tick rate by --rate, worked out from the source's own tempo mark,
// while the source run gets no such option. Dereferencing the mark relies on this tune having one.
TEST(TuneSource, PlaysByteForByteAsItsCompiledModule) {
    const std::string source = source_dir() + GLASS_OCEAN;
    const notation::CompileResult compiled = notation::compile_notation(read_file(source), source);
    ASSERT_TRUE(compiled.errors.empty());
    const std::string module = test::temp_path("glass.mod");
    write_file(module, std::string(compiled.module.begin(), compiled.module.end()));
    const music::TickRatePair pair = notation::rate_pair_for(*notation::tempo_mark(compiled.tune));
    const std::string rate = std::to_string(pair.a) + "," + std::to_string(pair.b);

    const std::string from_source = test::temp_path("source.trace");
    const std::string from_module = test::temp_path("module.trace");
    ASSERT_EQ(tune({source, "--headless", "--seconds", "30", "--trace", from_source}).status, 0);
    ASSERT_EQ(
        tune({module, "--rate", rate, "--headless", "--seconds", "30", "--trace", from_module})
            .status,
        0);
    // Two missing traces would both read as empty and compare equal; the size check rules that
    // out.
    const std::string trace = read_file(from_source);
    EXPECT_GT(trace.size(), 10000u);
    EXPECT_TRUE(trace == read_file(from_module));
}

TEST(TuneSource, ASourceThatDoesNotCompileIsRefusedWithItsFileAndLine) {
    const std::string path = test::temp_path("broken.tune");
    // The short row is the fifth line of this text, which is where the 5 in the expected message
    // comes from.
    write_file(path, "title \"BROKEN\"\nauthor \"TESTS\"\norder 0\npattern 0\n0 | C-4\n");
    const CommandRun r = tune({path, "--headless", "--frames", "10"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(path + ":5: error: "), std::string::npos) << r.err;
}

TEST(TuneSource, AStartOutsideTheSongIsRefusedWithTheRange) {
    const std::string source = source_dir() + GLASS_OCEAN; // 8 order entries
    // One past the last entry, far past it, and a valid entry with a row one past 63. The accepted
    // 7:63 below is the last place in range, so both edges are tested from each side.
    for (const char* from : {"8", "99:0", "4:64"}) {
        const CommandRun r = tune({source, "--headless", "--frames", "10", "--from", from});
        EXPECT_EQ(r.status, 2) << from;
        EXPECT_NE(r.err.find("order entries 0..7 and rows 0..63"), std::string::npos) << r.err;
    }
    EXPECT_EQ(tune({source, "--headless", "--frames", "10", "--from", "7:63"}).status, 0);
}

// The samples of a WAV file's data chunk.
std::vector<std::int16_t> wav_samples(const std::string& path) {
    const std::string bytes = read_file(path);
    // Finds the first "data" tag and skips 8 bytes, the tag and the chunk's size. The size is not
    // used: everything up to the end of the file is taken as samples. Without a tag the loop
    // condition fails at once and the result is empty.
    const std::size_t data = bytes.find("data");
    std::vector<std::int16_t> out;
    // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1. The unsigned casts keep a
    // low byte of 0x80 or more from spreading its sign over the high one. An odd last byte is
    // dropped.
    for (std::size_t i = data + 8; data != std::string::npos && i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

TEST(TuneSource, SoloAndMuteChangeTheSoundAndLeaveTheTraceAlone) {
    const std::string source = source_dir() + GLASS_OCEAN;
    struct Run {
        std::vector<std::string> choice;
        std::string trace{};
        std::vector<std::int16_t> samples{};
    };
    // The references taken after the loop pick these runs by index, so a run added or moved here
    // must be matched there.
    std::vector<Run> runs = {{{}},
                             {{"--solo", "0,1,2,3,4,5,6,7,8"}},
                             {{"--solo", "0,5"}},
                             {{"--mute", "6,7,8"}},
                             {{"--mute", "0,1,2,3,4,5,6,7,8"}}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string trace = test::temp_path("mix" + std::to_string(i) + ".trace");
        const std::string wav = test::temp_path("mix" + std::to_string(i) + ".wav");
        std::vector<std::string> args = {source, "--headless", "--seconds", "20",      "--from",
                                         "2",    "--wav",      wav,         "--trace", trace};
        args.insert(args.end(), runs[i].choice.begin(), runs[i].choice.end());
        ASSERT_EQ(tune(args).status, 0);
        runs[i].trace = read_file(trace);
        runs[i].samples = wav_samples(wav);
    }
    const Run &all = runs[0], &all_listed = runs[1], &solo = runs[2], &muted = runs[3],
              &none = runs[4];
    // At least 49716 * 19 = 944604 samples, so the comparisons below cannot pass on empty or
    // cut-off files.
    ASSERT_GT(all.samples.size(), 49716u * 19);
    for (const Run& r : runs) EXPECT_TRUE(r.trace == all.trace);
    EXPECT_EQ(all_listed.samples, all.samples);
    EXPECT_NE(solo.samples, all.samples);
    EXPECT_NE(muted.samples, all.samples);
    EXPECT_NE(solo.samples, muted.samples);
    // With all nine channels muted each sample is exactly zero, and there are as many as in the
    // full run: muting does not shorten the file.
    EXPECT_EQ(none.samples, std::vector<std::int16_t>(all.samples.size(), 0));
}

} // namespace
} // namespace md::app
