// The built program run as a child process where things go wrong: every output kind on a full
// disk (/dev/full), bad file arguments to each command, and signals sent to each mode once it
// runs. Each ends with one line on stderr, its own status, and files complete or absent.
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace md::app {
namespace {

namespace fs = std::filesystem;
constexpr const char* PROGRAM = MUSICDISK_PROGRAM;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

struct Child {
    pid_t pid = -1;
    std::string err_path;
};

// Starts the program with `args`, stdout to /dev/null and stderr to a file; `ignore_hup` starts
// it with SIGHUP ignored, as nohup does.
Child start(const std::vector<std::string>& args, bool ignore_hup = false) {
    Child c;
    c.err_path = test::temp_path("stderr.txt");
    c.pid = ::fork();
    if (c.pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(c.err_path.c_str(), "w", stderr);
        std::signal(SIGHUP, ignore_hup ? SIG_IGN : SIG_DFL);
        for (int s : {SIGINT, SIGTERM, SIGQUIT}) std::signal(s, SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PROGRAM, argv.data());
        ::_exit(127);
    }
    return c;
}

struct Ended {
    int status = -1; // the exit status, or -signal when a signal killed it
    std::string err;
};

Ended wait_for(const Child& c) {
    int raw = 0;
    ::waitpid(c.pid, &raw, 0);
    Ended e;
    e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? -WTERMSIG(raw) : -1000;
    e.err = slurp(c.err_path);
    return e;
}

Ended run(const std::vector<std::string>& args) {
    return wait_for(start(args));
}

// True once a file whose name starts with `.NAME.part` appears beside `path`: the run has its
// outputs open and is under way.
bool wait_for_pending(const std::string& path) {
    const fs::path p(path);
    const std::string prefix = "." + p.filename().string() + ".part";
    for (int i = 0; i < 400; ++i) {
        for (const auto& entry : fs::directory_iterator(p.parent_path()))
            if (entry.path().filename().string().starts_with(prefix)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool is_character_device(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

int line_count(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(FailurePaths, AFullDiskEndsTheRunWithOneLineAndStatusOne) {
    if (!is_character_device("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::vector<std::string> tune = {"tune", "1", "--headless", "--seconds", "3"};
    const std::vector<std::string> show = {"--headless", "--frames", "300"};
    for (const std::vector<std::string>& mode : {tune, show}) {
        for (const char* output : {"--wav", "--vgm", "--trace"}) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), {output, "/dev/full"});
            SCOPED_TRACE(args[0] + " " + output);
            const Ended e = run(args);
            EXPECT_EQ(e.status, 1) << e.err;
            EXPECT_EQ(line_count(e.err), 1) << e.err;
            EXPECT_EQ(e.err.rfind("musicdisk: /dev/full: ", 0), 0u) << e.err;
            EXPECT_NE(e.err.find("No space left on device"), std::string::npos) << e.err;
            // Written in place: a temporary file renamed over it would replace the device.
            EXPECT_TRUE(is_character_device("/dev/full"));
        }
    }
    // A device that takes everything is a fine place for a file nobody wants.
    const Ended null = run(
        {"tune", "1", "--headless", "--seconds", "1", "--wav", "/dev/null", "--vgm", "/dev/null"});
    EXPECT_EQ(null.status, 2) << "two outputs on one file: " << null.err;
    // (Checked only when /dev/null is a device to begin with: on a shared machine an older build's
    // run may have put a plain file there.)
    const bool null_device = is_character_device("/dev/null");
    const Ended one = run({"tune", "1", "--headless", "--seconds", "1", "--wav", "/dev/null"});
    EXPECT_EQ(one.status, 0) << one.err;
    if (null_device) {
        EXPECT_TRUE(is_character_device("/dev/null"));
    }
}

TEST(FailurePaths, BadFileArgumentsAreOneLineForEachCommand) {
    const std::string dir = test::temp_path("a-folder");
    const std::string tune_dir = test::temp_path("folder.tune");
    fs::create_directories(dir);
    fs::create_directories(tune_dir);
    const std::string missing = test::temp_path("missing.mod");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err_part;
    };
    const std::vector<Case> cases = {
        {{"info", dir}, 1, dir + ": cannot read the file: it is a directory"},
        {{"lint", dir}, 1, dir + ": cannot read the file: it is a directory"},
        {{"tune", dir, "--headless"}, 1, dir + ": cannot read the file: it is a directory"},
        {{"tune", tune_dir, "--headless"},
         1,
         tune_dir + ": cannot read the file: it is a directory"},
        {{"info", missing}, 1, missing + ": cannot read the file: No such file or directory"},
        {{"info", "/dev/zero"}, 1, "/dev/zero: larger than 1048576 bytes"},
        {{"tune", "/dev/zero", "--headless"}, 1, "/dev/zero: larger than 1048576 bytes"},
        {{"--headless", "--input", "@" + dir},
         2,
         dir + ": cannot read the file: it is a directory"},
        {{"--headless", "--input", "@/dev/zero"}, 2, "/dev/zero: larger than 16777216 bytes"},
        {{"replay", dir}, 1, dir + ": cannot read the file: it is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
        const Ended e = run(c.args);
        EXPECT_EQ(e.status, c.status) << e.err;
        EXPECT_NE(e.err.find(c.err_part), std::string::npos) << e.err;
        // One line, or one and the usage text for a bad command line.
        if (c.status == 1) {
            EXPECT_EQ(line_count(e.err), 1) << e.err;
        }
    }
}

TEST(FailurePaths, CommandLinesThatWouldMisleadAreRefused) {
    const std::string file = test::temp_path("one.out");
    const std::string here = fs::path(file).parent_path().string();
    struct Case {
        std::vector<std::string> args;
        std::string err_part; // of the first line, status 2
    };
    const std::vector<Case> cases = {
        {{"--headless", "--trace", file, "--wav", file}, "--wav and --trace name one file"},
        {{"tune", "1", "--wav", file, "--vgm", here + "/./" + fs::path(file).filename().string()},
         "--wav and --vgm name one file"},
        {{"--headless", "--wav", ""}, "--wav: the path is empty"},
        {{"--smooth", "--headless"}, "--smooth does not go with this command"},
        {{"--no-sound", "--headless"}, "--no-sound does not go with this command"},
        {{"--headless", "--sample-rate", "44100"}, "--sample-rate does not go with this command"},
        {{"--headless", "--png-range", "1-2"}, "--png-range does not go with this command"},
        {{"--headless", "--hundredths", "1,2,"}, "--hundredths: '' is not a value 0..99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err_part);
        const Ended e = run(c.args);
        EXPECT_EQ(e.status, 2) << e.err;
        EXPECT_EQ(e.err.substr(0, e.err.find('\n')).find(c.err_part), 11u) << e.err;
    }
    // `--` lets a file whose name starts with '-' through; the singular reads right.
    const Ended dash = run({"info", "--", "-x.mod"});
    EXPECT_EQ(dash.status, 1);
    EXPECT_EQ(dash.err, "musicdisk: -x.mod: cannot read the file: No such file or directory\n");
    const Ended one = run({"--headless", "--frames", "1"});
    EXPECT_EQ(one.status, 3);
    EXPECT_EQ(one.err, "musicdisk: stopped after 1 frame (--frames)\n");
}

// The files a stopped show or tune leaves: each complete under its own name, no temporary one.
void expect_complete(const std::string& wav, const std::string& vgm, const std::string& trace,
                     bool show) {
    const std::string w = slurp(wav), v = slurp(vgm), t = slurp(trace);
    ASSERT_GT(w.size(), 44u);
    EXPECT_EQ(le32(w, 40), w.size() - 44) << "the WAV's data size";
    EXPECT_EQ(le32(w, 4), w.size() - 8) << "the WAV's RIFF size";
    ASSERT_GT(v.size(), 0x100u);
    EXPECT_EQ(v.substr(0, 4), "Vgm ");
    EXPECT_EQ(le32(v, 4), v.size() - 4) << "the VGM's end offset";
    EXPECT_GT(le32(v, 0x18), 0u) << "the VGM's sample count";
    ASSERT_GT(t.size(), 100u);
    if (show) {
        EXPECT_EQ(t.substr(t.size() - 6), "\nexit\n") << "the show's quit closes the trace";
    } else {
        EXPECT_EQ(t.back(), '\n');
    }
    for (const auto& entry : fs::directory_iterator(fs::path(wav).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();
}

TEST(FailurePaths, ASignalEndsEachModeThroughItsQuitWithFilesComplete) {
    struct Case {
        const char* name;
        std::vector<std::string> mode;
        int signal;
        bool show;
    };
    const std::vector<std::string> show = {"--headless"};
    const std::vector<std::string> tune = {"tune", "2", "--headless", "--seconds", "100000"};
    const std::vector<Case> cases = {
        {"show SIGINT", show, SIGINT, true},    {"show SIGTERM", show, SIGTERM, true},
        {"show SIGHUP", show, SIGHUP, true},    {"show SIGQUIT", show, SIGQUIT, true},
        {"tune SIGHUP", tune, SIGHUP, false},   {"tune SIGINT", tune, SIGINT, false},
        {"tune SIGTERM", tune, SIGTERM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = test::temp_path(std::string("stop-") + std::to_string(c.signal) +
                                                (c.show ? "-show" : "-tune"));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string wav = dir + "/out.wav", vgm = dir + "/out.vgm", trace = dir + "/out.txt";
        std::vector<std::string> args = c.mode;
        args.insert(args.end(), {"--wav", wav, "--vgm", vgm, "--trace", trace});
        const Child child = start(args);
        ASSERT_TRUE(wait_for_pending(wav)) << "the run never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(fs::exists(wav)) << "no file under its name before it is complete";
        ::kill(child.pid, c.signal);
        const Ended e = wait_for(child);
        EXPECT_EQ(e.status, 128 + c.signal) << e.err;
        EXPECT_EQ(line_count(e.err), 1) << e.err;
        if (!c.show) {
            EXPECT_NE(e.err.find("stopped by SIG"), std::string::npos) << e.err;
        }
        expect_complete(wav, vgm, trace, c.show);
    }
}

TEST(FailurePaths, ASignalIgnoredAtTheStartStaysIgnored) {
    // As under nohup: SIGHUP ignored when the program starts is left so; SIGTERM still ends it.
    const std::string wav = test::temp_path("nohup.wav");
    const Child child = start({"--headless", "--wav", wav}, true);
    ASSERT_TRUE(wait_for_pending(wav));
    ::kill(child.pid, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int raw = 0;
    EXPECT_EQ(::waitpid(child.pid, &raw, WNOHANG), 0) << "still running after SIGHUP";
    ::kill(child.pid, SIGTERM);
    const Ended e = wait_for(child);
    EXPECT_EQ(e.status, 143) << e.err;
    const std::string w = slurp(wav);
    ASSERT_GT(w.size(), 44u);
    EXPECT_EQ(le32(w, 40), w.size() - 44);
}

} // namespace
} // namespace md::app
