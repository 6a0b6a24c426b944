// The rooms the program loads rather than links are loaded only where they are used: runs without
// a window, a sound device or --video load neither room, nor SDL, nor FFmpeg's libraries; a window
// run loads the desktop room and SDL, a --video run the video room and FFmpeg; and a program alone,
// without the rooms beside it, still runs headless and says in one line what it cannot do. The
// loader's record (LD_DEBUG=files) shows what a run loads. The window's cases are skipped in a
// build without the window mode.
#include "support/program_run.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace md::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* PROGRAM = MUSICDISK_PROGRAM;

// What names each room and the shared libraries under it in the loader's record.
const char* const DESKTOP_LIBRARIES[] = {"musicdisk-desktop", "libSDL2"};
const char* const VIDEO_LIBRARIES[] = {"musicdisk-video", "libavformat", "libavcodec",
                                       "libavutil",       "libx264",     "libvpx"};

bool window_mode_built() {
    static const bool built =
        test::run_program(PROGRAM, "--no-sound").err.find("not built in") == std::string::npos;
    return built;
}

test::ProgramRun loading(const std::string& args) {
    return test::run_program(PROGRAM, args, "LD_DEBUG=files");
}

TEST(RoomLibraries, RunsWithoutAWindowOrAVideoLoadNeitherRoom) {
    const std::string wav = test::temp_path("room-library.wav");
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"--headless --hundredths 5 --frames 2", 3},
        {"--headless --hundredths 5 --frames 2 --wav '" + wav + "'", 3},
        {"tune 1 --headless --frames 2", 0},
        {"info 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const test::ProgramRun r = loading(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::remove(wav.c_str());
        EXPECT_NE(r.err.find("file=libc.so"), std::string::npos) << "the loader's record";
        for (const char* library : DESKTOP_LIBRARIES)
            EXPECT_EQ(r.err.find(library), std::string::npos) << library;
        for (const char* library : VIDEO_LIBRARIES)
            EXPECT_EQ(r.err.find(library), std::string::npos) << library;
    }
}

TEST(RoomLibraries, AWindowRunLoadsTheDesktopRoomAndSdl) {
    if (!window_mode_built()) GTEST_SKIP() << "the window mode is not built in";
    const test::ProgramRun window = loading("--no-sound");
    EXPECT_EQ(window.status, 1) << "no display: " << window.err;
    EXPECT_NE(window.err.find("musicdisk-desktop.so"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("libSDL2"), std::string::npos) << window.err;
    EXPECT_EQ(window.err.find("libavcodec"), std::string::npos) << window.err;
}

TEST(RoomLibraries, AVideoRunLoadsTheVideoRoomAndFfmpegOnly) {
    const std::string video = test::temp_path("show.mp4");
    const test::ProgramRun r = loading(
        "--headless --hundredths 5 --frames 2 --video-size 320x240 --video '" + video + "'");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("musicdisk-video.so"), std::string::npos);
    EXPECT_NE(r.err.find("libavcodec"), std::string::npos);
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos);
    EXPECT_GT(fs::file_size(video), 0u);
    fs::remove(video);
}

TEST(RoomLibraries, AProgramWithoutThemRunsHeadlessAndSaysWhatItCannotDo) {
    const fs::path dir = test::temp_path("alone");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string alone = (dir / "musicdisk").string();
    fs::copy_file(PROGRAM, alone);

    EXPECT_EQ(test::run_program(alone, "--headless --input 0:press:esc").status, 0);
    struct Refusal {
        std::string args, line;
    };
    std::vector<Refusal> refusals = {
        {"--headless --frames 2 --video '" + (dir / "show.mp4").string() + "'",
         "musicdisk: --video needs musicdisk-video.so, which cannot be loaded ("}};
    if (window_mode_built()) {
        refusals.push_back({"--no-sound", "musicdisk: the window mode needs musicdisk-desktop.so"});
        refusals.push_back(
            {"tune 1 --seconds 1", "musicdisk: playing in real time needs musicdisk-desktop.so"});
    }
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.args);
        const test::ProgramRun r = test::run_program(alone, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "nothing written beside the program";
    fs::remove_all(dir);
}

} // namespace
} // namespace md::app
