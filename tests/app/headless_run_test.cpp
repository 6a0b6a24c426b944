// Whole headless runs: the quit path in the trace, the frame limit, the frame PNGs.
#include "app/headless_rig.h"
#include "app/options.h"

#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace md::app {
namespace {

// Binary mode keeps offsets equal to the bytes on disk. A file that cannot be opened yields an
// empty string and no error, so callers check a size or a marker before indexing into the result.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The check is EXPECT because a function that returns a value cannot use ASSERT. After a parse
// error the test is marked failed, yet the options still go back to the caller.
Options headless(std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    const ParsedCommandLine p = parse_command_line(args);
    EXPECT_EQ(p.error, "");
    return p.options;
}

TEST(HeadlessRun, EscapeHeldFromTheStartQuitsThroughTheSignOff) {
    const std::string trace = test::temp_path("quit-trace.txt");
    std::FILE* out = std::tmpfile();
    show::RunEnd status{};
    {
        HeadlessRig rig(headless({"--trace", trace, "--input", "0:press:esc"}), out);
        status = run_show_headless(rig);
        rig.finish();
    }
    EXPECT_EQ(status, show::RunEnd::Quit);
    const std::string t = slurp(trace);
    // The quit path closes the trace: text mode, the sign-off, the exit, in that order.
    const auto mode03 = t.find("mode 03\n");
    // The trace spells the line feed as a backslash and an n. If a line is missing, find gives
    // npos, the largest size_t: a missing print fails print < exit, and a missing exit makes exit
    // + 6 wrap round to 5, which cannot be the trace's size.
    const auto print = t.find("\nprint \\n");
    const auto exit = t.find("\nexit\n");
    ASSERT_NE(mode03, std::string::npos) << t;
    EXPECT_LT(mode03, print);
    EXPECT_LT(print, exit);
    EXPECT_EQ(exit + 6, t.size()) << "exit is the last event";
    // The rig wrote through this same stream, so it has to be rewound before reading.
    std::rewind(out);
    char buf[64] = {};
    EXPECT_GT(std::fread(buf, 1, sizeof buf - 1, out), 2u);
    EXPECT_EQ(buf[0], '\n') << "the sign-off starts with a line feed";
    std::fclose(out);
}

TEST(HeadlessRun, FrameLimitEndsWithStatus3AndWritesTheRequestedPngs) {
    const std::string dir = test::temp_path("png-frames");
    // Files left by an earlier run would break the check that frames 1, 5 and 6 have none.
    std::filesystem::remove_all(dir);
    HeadlessRig rig(headless({"--frames", "6", "--png", dir, "--png-range", "2-4"}), stdout);
    EXPECT_EQ(run_show_headless(rig), show::RunEnd::FrameLimit);
    EXPECT_EQ(rig.vga.frame(), 6u);
    for (int f = 1; f <= 6; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", f);
        EXPECT_EQ(std::filesystem::exists(dir + name), f >= 2 && f <= 4) << name;
    }
    const std::string png = slurp(dir + "/frame-000002.png");
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. IHDR data starts at 16 with
    // two 4-byte dimensions, which puts the bit depth at 24 and the colour type at 25.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[24]), 8u) << "bit depth";
    EXPECT_EQ(static_cast<unsigned char>(png[25]), 3u) << "indexed colour";
}

TEST(HeadlessRun, UnwritableTraceIsAnOutputError) {
    EXPECT_THROW(HeadlessRig(headless({"--trace", "/nonexistent/dir/t.txt"}), stdout),
                 outputs::OutputError);
}

} // namespace
} // namespace md::app

namespace md::app {
namespace {

// Bytes pass through uint8_t because a signed char of 0x80 or more would smear its sign over the
// higher bits. For example 34 C2 00 00 gives 0xC234, or 49716. There is no bounds check: the
// caller makes sure that at + 3 lies inside the string.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
           static_cast<std::uint8_t>(s[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

// The quit path ends the run by an exception; the audio files must still be complete.
TEST(HeadlessRun, AudioFilesAreCompleteAfterTheQuitPath) {
    const std::string wav = test::temp_path("quit.wav");
    const std::string vgm = test::temp_path("quit.vgm");
    const std::string wav44 = test::temp_path("quit44.wav");
    {
        // The block destroys the rig before the files are read back.
        HeadlessRig rig(headless({"--wav", wav, "--vgm", vgm, "--input", "70:press:esc"}), stdout);
        EXPECT_EQ(run_show_headless(rig), show::RunEnd::Quit);
    }
    {
        HeadlessRig rig(
            headless({"--wav", wav44, "--sample-rate", "44100", "--input", "70:press:esc"}),
            stdout);
        EXPECT_EQ(run_show_headless(rig), show::RunEnd::Quit);
    }
    const std::string w = slurp(wav);
    ASSERT_GT(w.size(), 44u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(w, 24), 49716u);
    // The size field excludes the 44-byte header. Below, halving it turns bytes into 16-bit
    // samples, and the tolerance of 711 is one frame, 49716 / 70 = 710.2, rounded up.
    EXPECT_EQ(le32(w, 40), w.size() - 44) << "data size fixed up";
    // 70 frames of the intro at 49716 / 70 samples each, give or take the last frame.
    EXPECT_NEAR(static_cast<double>(le32(w, 40)) / 2, 70 * 49716.0 / 70, 711);
    const std::string w44 = slurp(wav44);
    ASSERT_GT(w44.size(), 44u);
    EXPECT_EQ(le32(w44, 24), 44100u);
    EXPECT_NEAR(static_cast<double>(le32(w44, 40)) / 2, 44100, 1500);
    const std::string v = slurp(vgm);
    ASSERT_GT(v.size(), 0x100u);
    EXPECT_EQ(v.substr(0, 4), "Vgm ");
    // The VGM end offset counts from its own position, byte 4, and not from the start of the file.
    EXPECT_EQ(le32(v, 4), v.size() - 4) << "end-of-file offset";
    EXPECT_EQ(le32(v, 0x50), 3579545u);
}

} // namespace
} // namespace md::app
