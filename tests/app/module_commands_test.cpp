// `info`, `tune` and `lint` on module files: the facts of a good module, a lint report, and every
// kind of bad file refused with one line naming the file, the offset and the fault, before anything
// plays.
#include "app/info_command.h"
#include "app/lint_command.h"
#include "app/options.h"
#include "app/tune_command.h"
#include "support/module_builder.h"

#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace md::app {
namespace {

using test::Bytes;

// Two orders, two patterns and two tracks with one instrument: enough for info and tune to accept,
// and small enough to cut at many places in the truncation test.
Bytes small_module() {
    return test::ModuleBuilder()
        .title("COMMAND TEST")
        .author("TESTS")
        .instrument(1, test::test_instrument())
        .orders({0, 1})
        .pattern_all(0)
        .pattern_all(1)
        .track_padded(0, {test::note_event(1, 4, 1)})
        .track_padded(1, {test::note_event(5, 4, 1, 3, 12)})
        .build();
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the path is returned. Writing to a name again replaces the old contents, which the loop
// over bad files relies on.
std::string write_temp(const std::string& name, const Bytes& bytes) {
    const std::string path = test::temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Rewinding goes back over what the command wrote and is also required between writing and reading
// one stream. The character stays an int so that a 0xFF byte is not mistaken for EOF.
std::string read_all(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
}

struct CommandRun {
    int status;
    std::string out, err;
};

CommandRun run_command(const std::vector<std::string>& args) {
    const ParsedCommandLine p = parse_command_line(args);
    EXPECT_EQ(p.error, "");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Anything other than info or lint runs as tune, so other commands must not be passed in. The
    // tune command is given no output stream, which leaves its out text empty.
    const int status = p.options.command == Command::Info   ? run_info_command(p.options, out, err)
                       : p.options.command == Command::Lint ? run_lint_command(p.options, out, err)
                                                            : run_tune_command(p.options, err);
    // Both streams must be read before they are closed, because closing a tmpfile deletes it.
    CommandRun r{status, read_all(out), read_all(err)};
    std::fclose(out);
    std::fclose(err);
    return r;
}

TEST(ModuleCommands, InfoPrintsTheFactsOfAGoodModule) {
    const std::string path = write_temp("good.mod", small_module());
    const CommandRun r = run_command({"info", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("title: COMMAND TEST\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("author: TESTS\n"), std::string::npos);
    EXPECT_NE(r.out.find("duration: "), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(ModuleCommands, LintReportsAFrozenArpeggioWithStatusOne) {
    // Channel 0 holds a sustained sine; an arpeggio on row 0 alone leaves it on one chord tone.
    const test::InstrumentImage sine = {0x01, 0x3F, 0xF0, 0x00, 0x00, 0x21,
                                        0x00, 0xF0, 0x00, 0x00, 0x00};
    // Row 0 plus 63 further entries fill the 64 rows. With every_row set, each later row repeats
    // the effect pair 0, 47 of the first note; otherwise the row is a run(1) that carries no
    // effect.
    auto module = [&](bool every_row) {
        std::vector<Bytes> entries = {test::note_event(1, 4, 1, 0, 47)};
        for (int row = 1; row < 64; ++row)
            entries.push_back(every_row ? test::effect_event(0, 47) : test::run(1));
        return test::ModuleBuilder()
            .title("LINT TEST")
            .author("TESTS")
            .instrument(1, sine)
            .orders({0})
            .pattern({1, 0, 0, 0, 0, 0, 0, 0, 0})
            .track(0, {test::run(64)})
            .track(1, entries)
            .build();
    };
    const CommandRun frozen = run_command({"lint", write_temp("frozen.mod", module(false))});
    EXPECT_EQ(frozen.status, 1) << frozen.err;
    EXPECT_NE(frozen.out.find(": error: frozen arpeggio at pattern 0 row 0 channel 0"),
              std::string::npos)
        << frozen.out;
    EXPECT_NE(frozen.out.find("LINT TEST: 1 hard"), std::string::npos) << frozen.out;
    // The held module differs only in rows 1 to 63, so its clean result shows that the error comes
    // from the missing repeats and not from the arpeggio itself.
    const CommandRun held = run_command({"lint", write_temp("held.mod", module(true))});
    EXPECT_EQ(held.status, 0) << held.out;
    EXPECT_EQ(held.out.find("error:"), std::string::npos) << held.out;
}

TEST(ModuleCommands, TunePlaysAGoodModuleForTheGivenFrames) {
    const std::string path = write_temp("good-tune.mod", small_module());
    const std::string trace = test::temp_path("tune-trace.txt");
    const CommandRun r =
        run_command({"tune", path, "--headless", "--frames", "20", "--trace", trace});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(trace);
    std::string line;
    int frames = 0, probes = 0;
    while (std::getline(in, line)) {
        // Calling rfind with position 0 can match only at the start of the line, and the resulting
        // bool adds 0 or 1 to the count.
        frames += line.rfind("frame ", 0) == 0;
        probes += line.rfind("probe ", 0) == 0;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(probes, 2) << "one chip reset at the start, one at the stop";
}

TEST(ModuleCommands, EveryTruncationAndRandomFileIsRefusedWithOneLine) {
    const Bytes good = small_module();
    std::vector<Bytes> bad;
    // Starting at 0 includes the empty file, and stopping below the full size keeps the good
    // module itself out of the list.
    for (std::size_t n = 0; n < good.size(); n += 7)
        bad.emplace_back(good.begin(), good.begin() + n);
    // The fixed seed yields the same 20 noise files on every run, so a failure can be repeated.
    // Their lengths lie between 1 and 3000 bytes.
    std::mt19937 rng(1234);
    for (int i = 0; i < 20; ++i) {
        Bytes noise(1 + rng() % 3000);
        for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
        bad.push_back(noise);
    }
    int refused = 0;
    for (const Bytes& b : bad) {
        const std::string path = write_temp("bad.mod", b);
        for (const char* cmd : {"info", "tune"}) {
            std::vector<std::string> args{cmd, path};
            // The frame limit keeps a noise file that happens to be valid from playing for long.
            if (std::string(cmd) == "tune")
                args.insert(args.end(), {"--headless", "--frames", "5"});
            const CommandRun r = run_command(args);
            if (r.status == 0) continue; // a random file may happen to be a valid module
            ++refused;
            EXPECT_EQ(r.status, 1);
            // The prefix must name this very path and an offset, and the single newline counted
            // below rules out a second line of output.
            EXPECT_EQ(r.err.rfind("musicdisk: " + path + ": offset ", 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
    // Each file is tried with two commands, so 2 * size refusals are possible. The slack of 4
    // allows two noise files to be accepted by both. Without this floor, the continue above would
    // let a loader that accepts everything pass.
    EXPECT_GE(refused, static_cast<int>(bad.size()) * 2 - 4);
}

TEST(ModuleCommands, UnreadableFileIsRefused) {
    // With no contents to point into, the message carries the system's reason in place of an
    // offset.
    const CommandRun r = run_command({"info", "/nonexistent/song.mod"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "musicdisk: /nonexistent/song.mod: cannot read the file: No such file or directory\n");
}

} // namespace
} // namespace md::app

namespace md::app {
namespace {

TEST(ModuleCommands, TuneWritesWholeFramesOfSound) {
    const std::string path = write_temp("whole.mod", small_module());
    const std::string wav = test::temp_path("whole.wav");
    const CommandRun r = run_command({"tune", path, "--headless", "--seconds", "1", "--wav", wav});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(wav, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg is the file size. One second is 70 frames, and
    // although one frame averages 710.2 samples, 70 of them make exactly 49716: 44 + 2 * 49716 =
    // 99476 bytes. A failed open gives -1, which the cast turns into a huge number that cannot
    // match.
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), 44u + 2u * 49716u) << "70 frames of samples";
}

} // namespace
} // namespace md::app
