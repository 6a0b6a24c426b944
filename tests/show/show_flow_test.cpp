// The whole show end to end through the headless rig with scripted keys: the intro's 521 frames,
// the flash, the menu, the keys, the exit's narrowing and fade, the end picture and the sign-off.
#include "show_run.h"

#include "gfx/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace md::show {
namespace {

using test::faded;
using test::FrameRecord;
using test::RunOptions;
using test::ShowRun;

constexpr std::uint32_t FLASH_FIRST = 522; // retraces 522..526 are the white flash's
constexpr std::uint32_t MENU_FIRST = 527;  // the first menu frame's retrace

bool all_white(const gfx::Palette& dac) {
    return std::all_of(dac.begin(), dac.end(), [](std::uint8_t c) { return c == 63; });
}

std::vector<std::uint8_t> entries(std::span<const std::uint8_t> p, int first, int last) {
    return {p.begin() + 3 * first, p.begin() + 3 * last + 3};
}

std::vector<std::uint8_t> fade_of(const std::uint8_t* from, const std::uint8_t* to, int first,
                                  int last, int step) {
    std::vector<std::uint8_t> out;
    for (int i = 3 * first; i < 3 * last + 3; ++i) out.push_back(faded(from[i], to[i], step));
    return out;
}

std::string sign_off_printed(const test::TestContent& c) {
    return c.sign_off.substr(0, c.sign_off.find('$'));
}

class ShowFlow : public testing::Test {
  protected:
    static const test::TestContent& content() {
        static const test::TestContent c;
        return c;
    }
    static ShowRun run(const std::string& keys, std::set<std::uint32_t> capture = {},
                       const std::string& hundredths = "0") {
        return test::run_show_scripted(content(), RunOptions{keys, hundredths, capture});
    }
};

// One Escape tapped in the menu: the whole flow, frame by frame.
class OneEscape : public ShowFlow {
  protected:
    static const ShowRun& shared() {
        static const ShowRun r =
            run("700:tap:esc", {1, 522, 527, 528, 529, 701, 702, 735, 736, 800});
        return r;
    }
};

TEST_F(OneEscape, FrameCountsOfEveryPhaseAndTheSignOff) {
    const ShowRun& r = shared();
    EXPECT_EQ(r.end, show::RunEnd::Quit);
    // 521 intro + 5 flash + 174 menu frames to the Escape + 99 exit frames + 280 end frames.
    EXPECT_EQ(r.frames.size(), 521u + 5 + 174 + 99 + 280);
    EXPECT_EQ(r.printed, sign_off_printed(content()));
    const auto mode = r.trace.rfind("mode 03");
    ASSERT_NE(mode, std::string::npos);
    EXPECT_EQ(r.trace.find("frame", mode), std::string::npos) << "no frame after text mode";
}

TEST_F(OneEscape, IntroFadesForegroundThenBackgroundAndNeverReachesFullColours) {
    const ShowRun& r = shared();
    const std::uint8_t* black = content().start_palette.data();
    const std::uint8_t* menu = r.menu_palette.data();
    for (std::uint32_t f = 1; f <= 521; ++f) {
        SCOPED_TRACE(f);
        const gfx::Palette& dac = r.at(f).dac;
        const int fg_step = 4 * (std::min<int>(f, 64) - 1);
        ASSERT_EQ(entries(dac, 16, 255), fade_of(black, menu, 16, 255, fg_step));
        const int bg_step = f <= 64 ? 0 : 2 * (std::min<int>(f, 191) - 64);
        ASSERT_EQ(entries(dac, 0, 15), fade_of(black, menu, 0, 15, bg_step));
    }
    EXPECT_EQ(r.at(191).state.intro_fade_step, 254);
    EXPECT_NE(entries(r.at(521).dac, 254, 254), entries(r.menu_palette, 254, 254)); // 62, not 63
}

TEST_F(OneEscape, TheBannerRestsOnRows12To190WhenTheIntroEnds) {
    const ShowRun& r = shared();
    const gfx::Image& screen = r.screens.at(FLASH_FIRST);
    const gfx::Sprite banner = gfx::sprite_from_bytes(content().banner);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            std::uint8_t want = r.menu_picture[gfx::image_offset(x, y)];
            if (x >= 5 && x <= 11 && y >= 12 && y <= 190) {
                const std::uint8_t s = banner.pixels[(y - 12) * 7 + (x - 5)];
                if (s != 0) want = s;
            }
            ASSERT_EQ(screen[gfx::image_offset(x, y)], want) << x << "," << y;
        }
    }
    EXPECT_EQ(r.at(521).state.banner_rect.offset, gfx::image_offset(5, 12));
    EXPECT_EQ(r.at(521).state.banner_rect.height, 179);
}

TEST_F(OneEscape, FlashIsWhiteForFiveFramesThenTheGlowFadeRunsSixtyFiveFrames) {
    const ShowRun& r = shared();
    EXPECT_FALSE(all_white(r.at(FLASH_FIRST - 1).dac));
    for (std::uint32_t f = FLASH_FIRST; f < MENU_FIRST; ++f)
        EXPECT_TRUE(all_white(r.at(f).dac)) << f;
    const gfx::Palette& first = r.at(MENU_FIRST).dac;
    EXPECT_EQ(entries(first, 0, 15), entries(test::GLOW_RAMP_MASKED, 0, 15));
    EXPECT_EQ(entries(first, 16, 255), entries(r.menu_palette, 16, 255));
    for (int n = 0; n <= 64; ++n) {
        EXPECT_EQ(entries(r.at(MENU_FIRST + n).dac, 0, 15),
                  fade_of(test::GLOW_RAMP_MASKED.data(), r.menu_palette.data(), 0, 15, 4 * n))
            << n;
    }
    EXPECT_EQ(entries(r.at(MENU_FIRST + 64).dac, 0, 15), entries(r.menu_palette, 0, 15));
    EXPECT_EQ(r.at(MENU_FIRST + 65).glow_step, 260);
}

TEST_F(OneEscape, ColourCycleChangesOnEverySecondMenuFrameFromEntryOne) {
    const ShowRun& r = shared();
    EXPECT_EQ(entries(r.at(MENU_FIRST).dac, 248, 249), entries(r.menu_palette, 248, 249));
    for (int n = 2; n <= 40; ++n) {
        const int entry = (n / 2) % 16;
        std::vector<std::uint8_t> want(test::CYCLE_COLOUR_TABLE.begin() + 3 * entry,
                                       test::CYCLE_COLOUR_TABLE.begin() + 3 * entry + 3);
        want.insert(want.end(), want.begin(), want.begin() + 3);
        EXPECT_EQ(entries(r.at(MENU_FIRST + n - 1).dac, 248, 249), want) << n;
    }
}

TEST_F(OneEscape, TheScrollerTakesOverTheBannerFromTheSecondMenuFrame) {
    const ShowRun& r = shared();
    // Menu frame 1 presents the intro's last composition: the banner still stands.
    EXPECT_EQ(r.screens.at(528), r.screens.at(FLASH_FIRST));
    // Menu frame 2 presents the first scroller frame: the banner's lettering one row lower, in
    // the scroller's colours, and the first character's first glyph row on row 0.
    const gfx::Image& screen = r.screens.at(529);
    const auto& column = content().scroll_image;
    for (int y = 1; y < platform::SCREEN_HEIGHT; ++y) {
        for (int j = 0; j < 7; ++j) {
            const std::uint8_t c = column[(y - 1) * 7 + j];
            ASSERT_EQ(screen[gfx::image_offset(5 + j, y)],
                      c != 0 ? c : r.menu_picture[gfx::image_offset(5 + j, y)])
                << j << "," << y;
        }
    }
}

TEST_F(OneEscape, TheLinesCloseInForThirtyFiveFramesThenTheBandFadesForSixtyFour) {
    const ShowRun& r = shared();
    // Escape is read at the end of the menu frame of retrace 700; exit frame n runs at 700 + n.
    EXPECT_EQ(r.at(700).state.collapse_offset, 0);
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const FrameRecord& seen = r.at(700 + n + 1); // after exit frame n
        EXPECT_EQ(seen.state.collapse_offset, 320 * (std::min(n, 35) + 1));
        EXPECT_EQ(seen.state.exit_fade_step, n <= 35 ? 0 : 4 * (n - 35));
        EXPECT_EQ(seen.state.quit_requested, n == 99 ? 1 : 0);
    }
    EXPECT_EQ(r.at(800).state.exit_fade_step, 256);
}

// Row y of a screen: black, a line (255 over columns 0..318), or the band copied from `back`.
void expect_exit_screen(const gfx::Image& screen, const gfx::Image& back, int n) {
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            const std::uint8_t v = screen[gfx::image_offset(x, y)];
            const bool line = y == n || y == 199 - n;
            if (line && x == 319) continue; // keeps what the previous frame showed
            std::uint8_t want = 0;
            if (line) want = 255;
            if (y > n && y < 199 - n) want = back[gfx::image_offset(x, y)];
            ASSERT_EQ(v, want) << "exit frame " << n << " at " << x << "," << y;
        }
    }
}

TEST_F(OneEscape, ExitScreensShowBlackMarginsTwoLinesAndTheBand) {
    const ShowRun& r = shared();
    expect_exit_screen(r.screens.at(702), r.backs.at(701), 1);
    expect_exit_screen(r.screens.at(736), r.backs.at(735), 35);
    // begin_exit blackened the back buffer's column 319, which the band carries.
    for (int y = 2; y <= 197; ++y) EXPECT_EQ(r.screens.at(702)[gfx::image_offset(319, y)], 0) << y;
    // The lines stop at column 318: in the first exit frame their rows keep the old pixel at
    // column 319, and later ones keep the black the band left there a frame before.
    for (int y : {1, 198}) {
        const std::uint8_t old = r.screens.at(701)[gfx::image_offset(319, y)];
        EXPECT_NE(old, 255);
        EXPECT_EQ(r.screens.at(702)[gfx::image_offset(319, y)], old) << y;
    }
    for (int y : {35, 164}) EXPECT_EQ(r.screens.at(736)[gfx::image_offset(319, y)], 0) << y;
}

TEST_F(OneEscape, ExitFadeTurnsTheBandWhiteWhileTheCycleFeedsTheMenuPalette) {
    const ShowRun& r = shared();
    const gfx::Palette white = [] {
        gfx::Palette p;
        p.fill(63);
        return p;
    }();
    for (int n = 36; n <= 98; ++n) {
        const gfx::Palette& dac = r.at(700 + n + 1).dac;
        const int step = 4 * (n - 35);
        EXPECT_EQ(entries(dac, 1, 247), fade_of(r.menu_palette.data(), white.data(), 1, 247, step))
            << n;
        EXPECT_EQ(entries(dac, 250, 254),
                  fade_of(r.menu_palette.data(), white.data(), 250, 254, step))
            << n;
        EXPECT_EQ(entries(dac, 255, 255), (std::vector<std::uint8_t>{63, 63, 63}));
        EXPECT_EQ(entries(dac, 0, 0), entries(r.menu_palette, 0, 0));
    }
    // The cycling colour is carried into the fade: 248 is not the stored menu colour faded.
    bool carried = false;
    for (int n = 40; n <= 98; ++n)
        carried |= entries(r.at(700 + n + 1).dac, 248, 248) !=
                   fade_of(r.menu_palette.data(), white.data(), 248, 248, 4 * (n - 35));
    EXPECT_TRUE(carried);
}

TEST_F(OneEscape, EndPictureFadesInFromWhiteOver128FramesAndHolds) {
    const ShowRun& r = shared();
    const std::uint32_t first = 800;
    EXPECT_EQ(
        0, std::memcmp(r.screens.at(first).data(), r.end_picture.data() + 800, gfx::IMAGE_BYTES));
    gfx::Palette white;
    white.fill(63);
    for (int n = 1; n <= 280; ++n) {
        const gfx::Palette& dac = r.at(first + n - 1).dac;
        const int step = std::min(2 * n, 256);
        ASSERT_EQ(entries(dac, 1, 254), fade_of(white.data(), r.end_palette.data(), 1, 254, step))
            << n;
    }
    EXPECT_EQ(entries(r.at(first + 127).dac, 1, 254), entries(r.end_palette, 1, 254));
    EXPECT_EQ(entries(r.at(1079).dac, 255, 255), (std::vector<std::uint8_t>{63, 63, 63}));
    EXPECT_EQ(r.end_palette[3 * 1], content().end_picture[32 + 3] >> 2);
}

// With tick rate pairs of (2, 2) the clock's countdown alternates 2, 1 with every call, so the
// countdown seen at consecutive retraces shows whether exactly one call came between them.
void expect_one_clock_call_per_frame(const ShowRun& r) {
    for (std::uint32_t f = 2; f <= r.frames.size(); ++f) {
        // Stage 2 runs the clock before its retrace and stage 3 after it: none between the two.
        const bool between_stages = f == 192;
        ASSERT_EQ(r.at(f).tick_countdown == r.at(f - 1).tick_countdown, between_stages) << f;
    }
}

TEST_F(OneEscape, EveryFrameRunsThePlayerClockOnce) {
    expect_one_clock_call_per_frame(shared());
}

TEST_F(ShowFlow, EscapeHeldFromTheStartQuitsAfterTheFirstIntroFrame) {
    const ShowRun r = run("0:press:esc", {1});
    EXPECT_EQ(r.end, show::RunEnd::Quit);
    EXPECT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.printed, sign_off_printed(content()));
    // The first frame uploaded step 0 (black) and the composed menu was presented, unseen.
    EXPECT_EQ(entries(r.at(1).dac, 0, 255), std::vector<std::uint8_t>(768, 0));
    EXPECT_EQ(r.screens.at(1), r.menu_picture);
}

TEST_F(ShowFlow, EscapeHeldInTheBannersStagesQuitsBeforeThatFramesBannerStep) {
    struct Case {
        std::uint32_t frame;
        bool clock_after_retrace; // stage 3 runs the clock after its retrace, stage 2 before
    };
    for (const Case c : {Case{100, false}, Case{300, true}}) {
        SCOPED_TRACE(c.frame);
        const ShowRun r = run(std::to_string(c.frame) + ":press:esc", {c.frame});
        EXPECT_EQ(r.end, show::RunEnd::Quit);
        ASSERT_EQ(r.frames.size(), c.frame);
        EXPECT_EQ(r.printed, sign_off_printed(content()));
        // No banner step after the retrace: the Screen keeps the previous frame's copy and the
        // banner was neither moved nor drawn again (it is still falling or bouncing here).
        EXPECT_EQ(r.last_screen, r.screens.at(c.frame));
        EXPECT_EQ(r.last.state.banner_position, r.at(c.frame).state.banner_position);
        EXPECT_EQ(r.last.state.banner_speed, r.at(c.frame).state.banner_speed);
        EXPECT_EQ(r.last.state.banner_rect.offset, r.at(c.frame).state.banner_rect.offset);
        EXPECT_NE(r.at(c.frame).state.banner_speed, r.at(c.frame - 1).state.banner_speed);
        // With a (2, 2) pair every clock call changes the countdown.
        EXPECT_EQ(r.last.tick_countdown != r.at(c.frame).tick_countdown, c.clock_after_retrace);
    }
}

TEST_F(ShowFlow, KeysPressedDuringTheIntroAreHandledOnePerMenuFrameAfterTheFlash) {
    const ShowRun r = run("100:tap:down,150:tap:down,300:tap:enter,700:tap:esc");
    EXPECT_EQ(r.frames.size(), 700u + 99 + 280);
    for (std::uint32_t f = 101; f <= MENU_FIRST; ++f)
        ASSERT_EQ(r.at(f).state.selected_tune, 0) << f;
    EXPECT_EQ(r.at(MENU_FIRST + 1).state.selected_tune, 1);
    EXPECT_EQ(r.at(MENU_FIRST + 2).state.selected_tune, 2);
    EXPECT_EQ(r.at(MENU_FIRST + 2).state.playing_tune, 0);
    // The third menu frame reads Enter: tune 3 starts behind a second white flash.
    for (std::uint32_t f = MENU_FIRST + 3; f < MENU_FIRST + 8; ++f) {
        EXPECT_TRUE(all_white(r.at(f).dac)) << f;
        EXPECT_EQ(r.at(f).state.playing_tune, 2) << f;
        EXPECT_EQ(r.at(f).current_tune, 2) << f;
    }
    EXPECT_FALSE(all_white(r.at(MENU_FIRST + 8).dac));
}

TEST_F(ShowFlow, EscapeTappedDuringTheIntroStartsTheExitInTheFirstMenuFrame) {
    const ShowRun r = run("100:tap:esc");
    EXPECT_EQ(r.end, show::RunEnd::Quit);
    EXPECT_EQ(r.frames.size(), 526u + 1 + 99 + 280);
    EXPECT_EQ(r.at(MENU_FIRST).state.collapse_offset, 0);
    EXPECT_EQ(r.at(MENU_FIRST + 1).state.collapse_offset, 320);
}

TEST_F(ShowFlow, EscapeHeldThroughTheExitQuitsInTheSixteenthExitFrame) {
    const ShowRun r = run("700:press:esc");
    EXPECT_EQ(r.end, show::RunEnd::Quit);
    // Exit frames 1..15 have their retraces 701..715; the 16th quits before its retrace.
    EXPECT_EQ(r.frames.size(), 715u);
    EXPECT_EQ(r.at(715).state.collapse_offset, 320 * 15);
    EXPECT_EQ(r.printed, sign_off_printed(content()));
}

TEST_F(ShowFlow, ASecondEscapeIsIgnored) {
    const ShowRun r = run("700:tap:esc,720:tap:esc,760:tap:esc");
    EXPECT_EQ(r.frames.size(), 700u + 99 + 280);
    for (int n = 1; n <= 35; ++n)
        EXPECT_EQ(r.at(700 + n + 1).state.collapse_offset, 320 * (n + 1)) << n;
}

TEST_F(ShowFlow, EnterOnThePlayingTuneDoesNothing) {
    for (const char* keys :
         {"600:tap:enter,700:tap:esc", "600:tap:down,601:tap:up,602:tap:enter,700:tap:esc"}) {
        SCOPED_TRACE(keys);
        const ShowRun r = run(keys);
        EXPECT_EQ(r.frames.size(), 700u + 99 + 280);
        for (std::uint32_t f = MENU_FIRST; f <= 700; ++f) {
            ASSERT_FALSE(all_white(r.at(f).dac)) << f;
            ASSERT_EQ(r.at(f).state.playing_tune, 0) << f;
            ASSERT_EQ(r.at(f).current_tune, 0) << f;
        }
        // One chip probe only: the start-up's.
        std::size_t probes = 0;
        for (std::size_t at = r.trace.find("probe"); at != std::string::npos;
             at = r.trace.find("probe", at + 1))
            ++probes;
        EXPECT_EQ(probes, 2u) << "start-up and quit";
    }
}

TEST_F(ShowFlow, EnterOnAnotherTuneFlashesRestartsTheChipAndTheGlowFade) {
    const ShowRun r = run("600:tap:down,610:tap:enter,700:tap:esc");
    EXPECT_EQ(r.frames.size(), 700u + 99 + 280); // the keys' frames are retraces, flash or not
    expect_one_clock_call_per_frame(r);          // also through the flash's five frames
    EXPECT_EQ(r.at(601).state.selected_tune, 1);
    EXPECT_EQ(r.at(610).state.playing_tune, 0);
    for (std::uint32_t f = 611; f <= 615; ++f) {
        EXPECT_TRUE(all_white(r.at(f).dac)) << f;
        EXPECT_EQ(r.at(f).state.playing_tune, 1);
        EXPECT_EQ(r.at(f).current_tune, 1);
    }
    EXPECT_EQ(entries(r.at(616).dac, 0, 15), entries(test::GLOW_RAMP_MASKED, 0, 15));
    EXPECT_EQ(entries(r.at(616).dac, 16, 247), entries(r.menu_palette, 16, 247));
    EXPECT_EQ(entries(r.at(616 + 64).dac, 0, 15), entries(r.menu_palette, 0, 15));
    // The chip was probed and reset between the retraces 610 and 611.
    const auto f610 = r.trace.find("frame 610\n");
    const auto f611 = r.trace.find("frame 611\n");
    const auto probe = r.trace.find("probe", f610);
    EXPECT_LT(probe, f611);
    // The new tune strikes channel 1 six ticks after its start; the old one only channel 0.
    bool channel1 = false;
    for (std::uint32_t f = 1; f <= 610; ++f) EXPECT_EQ(r.at(f).level_meters[1], 0) << f;
    for (std::uint32_t f = 611; f <= 700; ++f) channel1 |= r.at(f).level_meters[1] != 0;
    EXPECT_TRUE(channel1);
}

TEST_F(ShowFlow, TheSelectorStopsAtBothEnds) {
    std::string keys = "600:tap:up";
    for (int i = 0; i < 10; ++i) keys += "," + std::to_string(610 + i) + ":tap:down";
    keys += ",700:tap:esc";
    const ShowRun r = run(keys);
    EXPECT_EQ(r.at(601).state.selected_tune, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r.at(611 + i).state.selected_tune, std::min(i + 1, 8)) << i;
    EXPECT_EQ(r.at(700).state.playing_tune, 0);
}

TEST_F(ShowFlow, KeysTypedQuicklyAreHandledOnePerFrameInOrder) {
    const ShowRun r = run("600:tap:down,600:tap:down,600:tap:down,600:tap:up,700:tap:esc");
    const int expected[] = {1, 2, 3, 2, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.at(601 + i).state.selected_tune, expected[i]) << i;
}

std::vector<std::uint8_t> entry_255(const FrameRecord& f) {
    return entries(f.dac, 255, 255);
}

TEST_F(ShowFlow, EnterWhileTheLinesCloseInFlashesAndTheTransitionCarriesOn) {
    // Exit frame 10 (retrace 710) reads Enter; the flash takes retraces 711..715, so exit frame
    // n >= 11 has retrace 705 + n.
    const ShowRun r = run("600:tap:down,700:tap:esc,710:tap:enter");
    EXPECT_EQ(r.frames.size(), 700u + 99 + 5 + 280);
    EXPECT_EQ(r.at(710).state.collapse_offset, 320 * 10);
    for (std::uint32_t f = 711; f <= 715; ++f) {
        EXPECT_TRUE(all_white(r.at(f).dac)) << f;
        EXPECT_EQ(r.at(f).state.collapse_offset, 320 * 11) << f; // where exit frame 10 left it
        EXPECT_EQ(r.at(f).current_tune, 1) << f;
    }
    // The flash's menu palette makes the lines black until the next narrowing frame sets 255.
    EXPECT_EQ(entry_255(r.at(716)), (std::vector<std::uint8_t>{0, 0, 0}));
    for (int n = 11; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const FrameRecord& seen = r.at(705 + n + 1); // after exit frame n
        EXPECT_EQ(seen.state.collapse_offset, 320 * (std::min(n, 35) + 1));
        EXPECT_EQ(seen.state.exit_fade_step, n <= 35 ? 0 : 4 * (n - 35));
        EXPECT_EQ(entry_255(seen), (std::vector<std::uint8_t>{63, 63, 63}));
    }
}

TEST_F(ShowFlow, EnterAfterTheBandHasStoppedLeavesTheLinesBlack) {
    // Exit frame 50 (retrace 750, fade step 60) reads Enter; exit frame n >= 51 has retrace
    // 705 + n.
    const ShowRun r = run("600:tap:down,700:tap:esc,750:tap:enter");
    EXPECT_EQ(r.frames.size(), 700u + 99 + 5 + 280);
    EXPECT_EQ(entry_255(r.at(750)), (std::vector<std::uint8_t>{63, 63, 63}));
    for (std::uint32_t f = 751; f <= 755; ++f) EXPECT_TRUE(all_white(r.at(f).dac)) << f;
    const gfx::Palette white = [] {
        gfx::Palette p;
        p.fill(63);
        return p;
    }();
    for (int n = 51; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const FrameRecord& seen = r.at(705 + n + 1);
        EXPECT_EQ(seen.state.exit_fade_step, 4 * (n - 35)); // the fade goes on where it stood
        EXPECT_EQ(seen.state.quit_requested, n == 99 ? 1 : 0);
        EXPECT_EQ(entry_255(seen), (std::vector<std::uint8_t>{0, 0, 0}));
        if (n < 99) { // after exit frame 99 comes the end picture's first upload
            EXPECT_EQ(entries(seen.dac, 100, 100),
                      fade_of(r.menu_palette.data(), white.data(), 100, 100, 4 * (n - 35)));
        }
    }
    // The end picture's fade leaves entry 255 alone too.
    EXPECT_EQ(entry_255(r.frames.back()), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(ShowFlow, TheFrameThatCompletesTheFadeStillReadsAKey) {
    // Down is read in exit frame 98, Enter in exit frame 99 (retrace 799), which sets
    // quit_requested: its flash runs before the end picture.
    const ShowRun r = run("700:tap:esc,798:tap:down,799:tap:enter");
    EXPECT_EQ(r.frames.size(), 700u + 99 + 5 + 280);
    EXPECT_EQ(r.at(799).state.selected_tune, 1);
    EXPECT_EQ(r.at(799).state.quit_requested, 0);
    for (std::uint32_t f = 800; f <= 804; ++f) {
        EXPECT_TRUE(all_white(r.at(f).dac)) << f;
        EXPECT_EQ(r.at(f).state.quit_requested, 1) << f;
        EXPECT_EQ(r.at(f).state.playing_tune, 1) << f;
    }
    EXPECT_EQ(r.at(805).state.end_fade_step, 2);
    expect_one_clock_call_per_frame(r);
}

TEST_F(ShowFlow, EscapeHeldInTheEndPictureQuitsAfterThatFramesClock) {
    for (const std::uint32_t frame : {800u, 900u}) {
        SCOPED_TRACE(frame);
        const ShowRun r = run("700:tap:esc," + std::to_string(frame) + ":press:esc");
        EXPECT_EQ(r.end, show::RunEnd::Quit);
        ASSERT_EQ(r.frames.size(), frame);
        EXPECT_EQ(r.printed, sign_off_printed(content()));
        const int step = std::min<int>(2 * (frame - 799), 256);
        EXPECT_EQ(r.last.state.end_fade_step, step);
        gfx::Palette white;
        white.fill(63);
        EXPECT_EQ(entries(r.at(frame).dac, 1, 254),
                  fade_of(white.data(), r.end_palette.data(), 1, 254, step));
        EXPECT_NE(r.last.tick_countdown, r.at(frame).tick_countdown); // the clock ran
    }
}

TEST_F(ShowFlow, ClockValuesWithLowBits12To15AskTheClockAgain) {
    const ShowRun picked = run("0:press:esc", {}, "12,31,47,27");
    const ShowRun direct = run("0:press:esc", {}, "11");
    const ShowRun other = run("0:press:esc", {}, "0");
    EXPECT_EQ(picked.end_picture, direct.end_picture); // slogan 11 both times
    EXPECT_NE(picked.end_picture, other.end_picture);
}

} // namespace
} // namespace md::show
