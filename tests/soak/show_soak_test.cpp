// The headless show under random key storms, its invariants checked at every retrace by a
// ShowWatch: one long run (MUSICDISK_SOAK_FRAMES frames before Escape joins the storm; short by
// default) and short runs in which Escape storms from the intro, the white flash or the menu on.
// Each must end through the sign-off with the chip silenced.
#include "key_storm.h"
#include "show_watch.h"
#include "soak_length.h"

#include "app/headless_rig.h"
#include "show/builtin_content.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace md::soak {
namespace {

constexpr std::uint32_t SHORT_SHOW_FRAMES = 6000; // the CI length, about 86 s of show
// Frames the show may take after Escape first comes: the exit (99 menu frames, each possibly
// lengthened by a tune switch's five-frame flash) and the 280-frame end picture, with margin.
constexpr std::uint32_t EXIT_ALLOWANCE = 2000;
constexpr std::uint8_t KEY_ON_BIT = 0x20;
constexpr std::uint8_t SILENT_LEVEL = 0x3F;

struct StormRun {
    show::RunEnd end = show::RunEnd::FrameLimit; // Quit: ended through exit_program
    std::uint32_t frames = 0;
    std::string printed;
    bool graphics_mode = true;
    bool chip_silent = false;
    StormCounts storm;
    WatchCounts watch;
    std::vector<std::string> faults;
};

std::string read_all(std::FILE* f) {
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
}

bool chip_silent(const chip::ChipBus& bus) {
    const chip::RegisterFile& regs = bus.chip().regs;
    for (int ch = 0; ch < 9; ++ch)
        if (regs[0xB0 + ch] & KEY_ON_BIT) return false;
    for (int r = 0x40; r <= 0x55; ++r)
        if ((regs[r] & SILENT_LEVEL) != SILENT_LEVEL) return false;
    return true;
}

StormRun run_storm(std::uint32_t seed, std::uint32_t escape_from) {
    app::Options options;
    options.command = app::Command::Headless;
    options.frame_limit = escape_from + EXIT_ALLOWANCE;
    options.hundredths = {static_cast<std::uint8_t>(seed % 100)};
    std::FILE* out = std::tmpfile();
    StormRun run;
    {
        app::HeadlessRig rig(options, out);
        const auto show = std::make_unique<show::Show>(rig.ports(), show::builtin_show_content());
        KeyStorm storm(rig.keyboard, seed, escape_from);
        ShowWatch watch(*show);
        rig.vga.attach(storm);
        rig.vga.attach(watch);
        run.end = show::run_to_exit(*show);
        run.frames = rig.vga.frame();
        run.graphics_mode = rig.vga.video().graphics_mode;
        run.chip_silent = chip_silent(rig.chip);
        run.storm = storm.counts();
        run.watch = watch.counts();
        run.faults = watch.faults();
    }
    run.printed = read_all(out);
    std::fclose(out);
    return run;
}

std::string sign_off() {
    const std::string text = show::builtin_show_content().sign_off;
    return text.substr(0, text.find('$'));
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// What every storm run must show at its end.
void expect_clean_end(const StormRun& run, std::uint32_t escape_from) {
    EXPECT_TRUE(run.faults.empty()) << joined(run.faults);
    EXPECT_EQ(run.end, show::RunEnd::Quit)
        << "the show did not end through the sign-off in " << run.frames << " frames";
    EXPECT_EQ(run.printed, sign_off());
    EXPECT_FALSE(run.graphics_mode) << "text mode is set before the sign-off";
    EXPECT_TRUE(run.chip_silent) << "the chip is silenced on the way out";
    EXPECT_GE(run.frames, escape_from) << "the show ended before Escape came";
    EXPECT_EQ(run.watch.frames, run.frames) << "every retrace was checked";
}

TEST(Soak, ShowUnderKeyStormsForItsLengthThenEscape) {
    const std::uint32_t frames = soak_frames(SHORT_SHOW_FRAMES);
    ASSERT_GT(frames, 0u) << "MUSICDISK_SOAK_FRAMES must be a positive whole number";
    const StormRun run = run_storm(20261222, frames);
    expect_clean_end(run, frames);
    EXPECT_GT(run.storm.busiest_frame, 1u) << "the storm had frames with several keys";
    EXPECT_GT(run.storm.presses, 0u) << "the storm held keys";
    EXPECT_GT(run.watch.exit_frames, 0u);
    EXPECT_GT(run.watch.switches, 9u) << "the storm switched tunes";
    for (int t = 0; t < res::TUNE_COUNT; ++t) {
        EXPECT_GT(run.watch.playing_frames[t], 0u) << "tune " << t + 1 << " never played";
        EXPECT_GT(run.watch.selected_frames[t], 0u) << "title " << t + 1 << " never selected";
    }
}

// Escape storms along from the given frame: held, it quits the intro, the late exit or the end
// picture at once; tapped, it starts the exit (in the menu, or from the queue after the intro).
TEST(Soak, KeyStormsWithEscapeFromAnyPhaseEndCleanly) {
    struct Case {
        const char* phase;
        std::uint32_t escape_from;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"before the first frame", 0, 1},
        {"intro, foreground fade", 30, 2},
        {"intro, banner drop", 150, 3},
        {"intro, settling", 400, 4},
        {"the white flash", 523, 5},
        {"the first menu frames", 530, 6},
        {"the menu", 2000, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        const StormRun run = run_storm(c.seed, c.escape_from);
        expect_clean_end(run, c.escape_from);
    }
}

} // namespace
} // namespace md::soak
