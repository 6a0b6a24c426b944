// The program following a source in real time: a save by rename while it plays is heard from the
// row the song is at (the trace's register writes change to the new instrument's from then on),
// and a broken save is reported while the last version plays on. Skipped without the real-time
// mode; about three seconds of playing.
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace md::app {
namespace {

constexpr const char* PROGRAM = MUSICDISK_PROGRAM;

// Channel 0 plays C-4 on every fourth row with an instrument whose modulator multiplier is
// `mult` (register 0x20 takes 0x20 | mult: the hold bit and the multiplier).
std::string version(int mult, const std::string& title) {
    std::string text = "title \"" + title + "\"\nauthor \"TESTS\"\ninstrument 1 \"TONE\"\n" +
                       "  modulator mult " + std::to_string(mult) +
                       " level 40 attack 15 decay 2 sustain 4 release 6 wave 0 hold\n"
                       "  carrier mult 1 level 0 attack 15 decay 1 sustain 2 release 6 wave 0\n"
                       "order 0\npattern 0\n";
    for (int row = 0; row < 64; row += 4) {
        text += std::to_string(row) + " | C-4 01 ....";
        for (int ch = 1; ch < 8; ++ch) text += " | ... .. ....";
        text += row == 0 ? " | ... .. 7035\n" : " | ... .. ....\n";
    }
    return text;
}

void save_by_rename(const std::string& path, const std::string& text) {
    std::ofstream(path + ".saving", std::ios::binary) << text;
    std::filesystem::rename(path + ".saving", path);
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Saves `text_of(n)`, n = 1, 2, ..., every 300 ms until `err_file` shows `expected` (the program
// may not be watching yet at the first save); false when 4 s pass first.
template <typename Text>
bool save_until_said(const std::string& path, Text text_of, const std::string& err_file,
                     const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    for (int n = 1; std::chrono::steady_clock::now() < deadline; ++n) {
        save_by_rename(path, text_of(n));
        for (int i = 0; i < 30; ++i) {
            if (read_all(err_file).find(expected) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return false;
}

TEST(TuneWatchRun, ASaveIsHeardFromThePlaceAndABrokenOneIsReported) {
    const std::string source = test::temp_path("live.tune");
    const std::string trace = test::temp_path("live.trace");
    const std::string err = test::temp_path("live.err");
    std::ofstream(source, std::ios::binary) << version(1, "FIRST");
    std::filesystem::remove(trace);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::execl("/usr/bin/env", "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", PROGRAM, "tune",
                source.c_str(), "--watch", "--seconds", "3", "--trace", trace.c_str(), nullptr);
        ::_exit(127);
    }
    // The saves begin once the first version is heard (the trace is written line by line, under
    // its temporary name until the run ends).
    const std::filesystem::path final_trace(trace);
    const std::string pending_trace =
        (final_trace.parent_path() /
         ("." + final_trace.filename().string() + ".part" + std::to_string(pid)))
            .string();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (read_all(pending_trace).find("opl 20 21\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool reloaded = save_until_said(
        source, [](int n) { return version(3, "SECOND " + std::to_string(n)); }, err,
        "new version, from order 0 row ");
    const bool reported =
        reloaded &&
        save_until_said(
            source, [](int n) { return version(3, "BROKEN") + std::to_string(n) + " not a row\n"; },
            err, "does not compile; the last version plays on");
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string said = read_all(err);
    if (said.find("not built in") != std::string::npos) GTEST_SKIP() << said;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_TRUE(reloaded) << said;
    EXPECT_TRUE(reported) << said;
    EXPECT_NE(said.find(source + ":24: error: "), std::string::npos) << said;

    // The first version's instrument until the new version takes over, the new one's after.
    const std::string written = read_all(trace);
    const std::size_t last_first = written.rfind("opl 20 21\n");
    const std::size_t first_second = written.find("opl 20 23\n");
    ASSERT_NE(last_first, std::string::npos);
    ASSERT_NE(first_second, std::string::npos);
    EXPECT_LT(last_first, first_second);
}

} // namespace
} // namespace md::app
