// The desktop library is loaded only where a window or a sound device is asked for: a headless run
// loads neither it nor SDL, a window run loads it, and a program without it beside itself still
// runs headless and says in one line why it cannot open a window. Skipped without the window mode.
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace md::app {
namespace {

constexpr const char* PROGRAM = MUSICDISK_PROGRAM;

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs `program` with `args` and no display; the loader's record of what it loads goes to stderr.
Outcome run(const std::string& program, const std::string& args, const std::string& env = "") {
    const std::string err = test::temp_path("err.txt");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env +
                                " '" + program + "' " + args + " >/dev/null 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    std::ostringstream s;
    s << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

class DesktopLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        if (run(PROGRAM, "--no-sound").err.find("not built in") != std::string::npos) {
            GTEST_SKIP() << "the window mode is not built in";
        }
    }
};

TEST_F(DesktopLibrary, OnlyAWindowRunLoadsItAndSdl) {
    const Outcome headless = run(PROGRAM, "--headless --frames 2", "LD_DEBUG=files");
    EXPECT_EQ(headless.status, 3) << headless.err;
    EXPECT_NE(headless.err.find("file=libc.so"), std::string::npos) << "the loader's record";
    EXPECT_EQ(headless.err.find("musicdisk-desktop"), std::string::npos) << headless.err;
    EXPECT_EQ(headless.err.find("libSDL2"), std::string::npos) << headless.err;

    const Outcome tune = run(PROGRAM, "tune 1 --headless --frames 2", "LD_DEBUG=files");
    EXPECT_EQ(tune.status, 0) << tune.err;
    EXPECT_EQ(tune.err.find("libSDL2"), std::string::npos) << tune.err;

    const Outcome window = run(PROGRAM, "--no-sound", "LD_DEBUG=files");
    EXPECT_EQ(window.status, 1) << "no display: " << window.err;
    EXPECT_NE(window.err.find("musicdisk-desktop.so"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("libSDL2"), std::string::npos) << window.err;
}

TEST_F(DesktopLibrary, WithoutItTheProgramRunsHeadlessAndSaysWhyItOpensNoWindow) {
    const std::filesystem::path dir = test::temp_path("alone");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string alone = (dir / "musicdisk").string();
    std::filesystem::copy_file(PROGRAM, alone);

    EXPECT_EQ(run(alone, "--headless --input 0:press:esc").status, 0);
    for (const char* args : {"--no-sound", "tune 1 --seconds 1"}) {
        const Outcome r = run(alone, args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("musicdisk-desktop.so"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace md::app
