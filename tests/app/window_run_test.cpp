// The real program in a window on a virtual display: started under xvfb-run with SDL's dummy
// sound driver and driven by --input, its screen captured while the intro runs and compared with
// the same frames of a headless run, its trace and sound files with the headless run's; a run
// stopped by SIGTERM ends through the show's quit, as closing the window does, with the status
// that says a signal ended it. Skipped when xvfb-run or ImageMagick is missing, or when the window
// mode is not built in.
#include "app/headless_rig.h"
#include "app/options.h"
#include "platform/video_state.h"

#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace md::app {
namespace {

constexpr const char* PROGRAM = MUSICDISK_PROGRAM;
// The virtual screen, and where the 960x720 window opens on it: centred.
constexpr int SCREEN_W = 1280, SCREEN_H = 960, WINDOW_X = 160, WINDOW_Y = 120;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

struct WindowRun {
    int status = -1;
    std::string out, err, capture; // capture: the screen as raw RGB, or empty
};

// Runs the program under a virtual display with `args`; after `capture_after` seconds the screen
// is captured (0: not), after `interrupt_after` seconds SIG`signal` is sent (0: not).
WindowRun run_in_window(const std::string& args, double capture_after, double interrupt_after,
                        const std::string& env = "", const std::string& signal = "TERM") {
    const std::string out = test::temp_path("out.txt"), err = test::temp_path("err.txt");
    const std::string png = test::temp_path("screen.png"), rgb = test::temp_path("screen.rgb");
    const std::string status = test::temp_path("status.txt");
    std::remove(rgb.c_str());
    std::remove(status.c_str());
    // Background jobs of a script ignore SIGINT and SIGQUIT; the program leaves them so.
    std::ostringstream script;
    script << env << " SDL_AUDIODRIVER=dummy '" << PROGRAM << "' " << args << " >'" << out
           << "' 2>'" << err << "' & pid=\\$!; ";
    if (capture_after > 0) {
        script << "sleep " << capture_after << "; import -window root '" << png << "' && convert '"
               << png << "' -depth 8 'rgb:" << rgb << "'; ";
    }
    if (interrupt_after > 0)
        script << "sleep " << interrupt_after << "; kill -" << signal << " \\$pid; ";
    // The program's own status, apart from xvfb-run's (which a failed clean-up of its own can
    // replace).
    script << "wait \\$pid; echo \\$? >'" << status << "'";
    const std::string command = "xvfb-run -a -s '-screen 0 " + std::to_string(SCREEN_W) + "x" +
                                std::to_string(SCREEN_H) + "x24' sh -c \"" + script.str() + "\"";
    const int raw = std::system(command.c_str());
    WindowRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (const std::string s = slurp(status); !s.empty()) run.status = std::stoi(s);
    run.out = slurp(out);
    run.err = slurp(err);
    run.capture = slurp(rgb);
    return run;
}

// What the program says when asked for a window where there is no display: that there is none,
// or, in a build without SDL, that the window mode is not built in.
std::string no_display_message() {
    const std::string err = test::temp_path("no-display.txt");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                std::string(PROGRAM) + "' --no-sound 2>'" + err + "' >/dev/null";
    const int raw = std::system(command.c_str());
    return std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + " " + slurp(err);
}

bool window_mode_built() {
    static const bool built = no_display_message().find("not built in") == std::string::npos;
    return built;
}

class WindowRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!window_mode_built()) GTEST_SKIP() << "the window mode is not built in";
        if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb)";
        if (!have("import") || !have("convert")) GTEST_SKIP() << "ImageMagick is missing";
    }
};

// The frames a headless run shows at the given retraces, with what it prints.
struct HeadlessFrames {
    std::vector<platform::VideoState> frames;
    std::string printed;
};

HeadlessFrames headless_frames(const std::vector<std::uint32_t>& at,
                               std::vector<std::string> args) {
    struct Grab : platform::FrameObserver {
        std::vector<std::uint32_t> at;
        std::vector<platform::VideoState> frames;
        void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override {
            for (std::uint32_t f : at) {
                if (f == frame) frames.push_back(video);
            }
        }
    } grab;
    grab.at = at;
    args.insert(args.begin(), "--headless");
    const ParsedCommandLine p = parse_command_line(args);
    EXPECT_EQ(p.error, "");
    std::FILE* out = std::tmpfile();
    {
        HeadlessRig rig(p.options, out);
        rig.vga.attach(grab);
        run_show_headless(rig);
        rig.finish();
    }
    HeadlessFrames h{grab.frames, {}};
    std::rewind(out);
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) h.printed.append(buf, n);
    std::fclose(out);
    return h;
}

std::array<int, 3> rgb_of(const platform::VideoState& v, int x, int y) {
    const std::uint8_t* c =
        &v.dac[v.screen[static_cast<std::size_t>(y * platform::SCREEN_WIDTH + x)] * 3u];
    return {platform::dac_to_8bit(c[0]), platform::dac_to_8bit(c[1]), platform::dac_to_8bit(c[2])};
}

// Runs the intro in a window with `env` before the program, and checks the picture, the
// sign-off and the files against a headless run.
void expect_show_on_screen(const std::string& env) {
    // Escape pressed at frame 280, four seconds in, in the intro: the show quits at once. The
    // window run and a headless run of the same script write the same files.
    const auto files = [](const std::string& run) {
        return std::vector<std::string>{"--input",      "280:press:esc",
                                        "--hundredths", "7",
                                        "--trace",      test::temp_path(run + ".trace"),
                                        "--wav",        test::temp_path(run + ".wav"),
                                        "--vgm",        test::temp_path(run + ".vgm")};
    };
    std::string args;
    for (const std::string& a : files("window")) args += "'" + a + "' ";
    const WindowRun run = run_in_window(args, 2.5, 0, env);
    const HeadlessFrames h = headless_frames({100, 190, 270}, files("headless"));
    ASSERT_EQ(h.frames.size(), 3u);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, h.printed) << "the sign-off, as the headless run prints it";
    EXPECT_GT(run.out.size(), 10u);
    for (const char* file : {".trace", ".wav", ".vgm"}) {
        const std::string window = slurp(test::temp_path(std::string("window") + file));
        EXPECT_GT(window.size(), 1000u) << file;
        EXPECT_TRUE(window == slurp(test::temp_path(std::string("headless") + file))) << file;
    }
    ASSERT_EQ(run.capture.size(), static_cast<std::size_t>(SCREEN_W * SCREEN_H * 3)) << run.err;

    const auto screen_at = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>((y * SCREEN_W + x) * 3);
        return std::array<int, 3>{static_cast<std::uint8_t>(run.capture[i]),
                                  static_cast<std::uint8_t>(run.capture[i + 1]),
                                  static_cast<std::uint8_t>(run.capture[i + 2])};
    };
    // The pixels the intro leaves alone from frame 100 to 270 (titles, the speaker): the window
    // must show each at the centre of its 3 x 3.6 block.
    int compared = 0, matching = 0;
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            const auto c = rgb_of(h.frames[0], x, y);
            if (c != rgb_of(h.frames[1], x, y) || c != rgb_of(h.frames[2], x, y)) continue;
            if (c[0] + c[1] + c[2] < 60) continue; // dark pixels prove little
            const auto s =
                screen_at(WINDOW_X + 3 * x + 1, WINDOW_Y + static_cast<int>((y + 0.5) * 3.6));
            ++compared;
            if (std::abs(s[0] - c[0]) + std::abs(s[1] - c[1]) + std::abs(s[2] - c[2]) <= 6) {
                ++matching;
            }
        }
    }
    ASSERT_GT(compared, 2000) << "enough of the picture stands still to compare";
    EXPECT_GT(matching, compared * 95 / 100) << matching << " of " << compared;
    // Outside the window the virtual screen is bare.
    for (const auto& [x, y] : {std::pair{WINDOW_X - 2, 400}, {WINDOW_X + 962, 400}, {640, 118}}) {
        EXPECT_EQ(screen_at(x, y), (std::array<int, 3>{0, 0, 0})) << x << "," << y;
    }
}

TEST_F(WindowRunTest, TheShowIsOnScreenInTheCentredWindowAndEndsWithTheSignOff) {
    expect_show_on_screen(""); // a software graphics driver here: scaled on the CPU
}

TEST_F(WindowRunTest, TheRendererDrawsTheSamePicture) {
    // The path of a hardware graphics driver (textures scaled by the renderer), forced onto the
    // software one that a virtual display has.
    expect_show_on_screen("SDL_RENDER_DRIVER=opengl");
}

// Sends SIG`signal` to a window run once it is under way: the run ends through the show's quit,
// with the status 128 + the signal's number, its trace closed and its WAV complete.
void expect_quit_by_signal(const std::string& signal, int status) {
    const std::string trace = test::temp_path(signal + ".trace"),
                      wav = test::temp_path(signal + ".wav");
    const WindowRun run =
        run_in_window("--trace '" + trace + "' --wav '" + wav + "'", 0, 1.5, "", signal);
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_NE(run.out.find("THANKS"), std::string::npos) << run.out;
    const std::string w = slurp(wav);
    ASSERT_GT(w.size(), 44u);
    std::uint32_t data_size = 0;
    for (int i = 43; i >= 40; --i) data_size = data_size << 8 | static_cast<std::uint8_t>(w[i]);
    EXPECT_EQ(data_size, w.size() - 44) << "the WAV's data size";
    const std::string t = slurp(trace);
    const auto last_frame = t.rfind("\nframe ");
    const auto text_mode = t.find("\nmode 03\n");
    ASSERT_NE(last_frame, std::string::npos) << t.substr(0, 200);
    ASSERT_NE(text_mode, std::string::npos);
    EXPECT_NE(t.find("\nopl ", last_frame), std::string::npos) << "the chip silenced ...";
    EXPECT_LT(t.find("\nopl ", last_frame), text_mode) << "... before the text mode";
    EXPECT_LT(text_mode, t.find("\nprint "));
    EXPECT_EQ(t.substr(t.size() - 6), "\nexit\n");
}

TEST_F(WindowRunTest, ASignalEndsTheRunThroughTheShowsQuit) {
    // SIGINT and SIGQUIT are left out: a script's background job starts with them ignored, and so
    // they stay (the headless runs take them).
    for (const auto& [signal, status] : {std::pair{"TERM", 143}, {"HUP", 129}}) {
        SCOPED_TRACE(signal);
        expect_quit_by_signal(signal, status);
    }
}

TEST(TuneInRealTime, TakesItsTimeAndWritesWhatTheHeadlessRunWrites) {
    if (!window_mode_built()) GTEST_SKIP() << "real time is not built in";
    const std::string wav = test::temp_path("real.wav"), headless = test::temp_path("fast.wav");
    const std::string err = test::temp_path("err.txt");
    const std::string tune = "'" + std::string(PROGRAM) + "' tune 3 --seconds 1 --wav ";
    const auto start = std::chrono::steady_clock::now();
    const int raw =
        std::system(("SDL_AUDIODRIVER=dummy " + tune + "'" + wav + "' 2>'" + err + "'").c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << slurp(err);
    EXPECT_GE(seconds, 0.98) << "70 frames at 70 a second";
    EXPECT_LT(seconds, 3.0);
    ASSERT_EQ(std::system((tune + "'" + headless + "' --headless").c_str()), 0);
    EXPECT_TRUE(slurp(wav) == slurp(headless));
}

TEST(WindowRun, WithoutADisplayOneLineSaysSoAndSuggestsHeadless) {
    if (!window_mode_built()) GTEST_SKIP() << "the window mode is not built in";
    const std::string m = no_display_message();
    EXPECT_EQ(m.substr(0, 2), "1 ") << "exit status 1: " << m;
    EXPECT_NE(m.find("--headless"), std::string::npos) << m;
    EXPECT_EQ(m.find('\n'), m.size() - 1) << "one line: " << m;
}

} // namespace
} // namespace md::app
