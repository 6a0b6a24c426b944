// The virtual retrace clock as wait_retrace sees it, and scripted keys on that clock.
#include "platform/headless_vga.h"
#include "platform/key_script.h"
#include "platform/keyboard_port.h"
#include "platform/vga_port.h"
#include "show/show.h"
#include "support/recording_ports.h"
#include "support/recording_vga.h"
#include "test_content.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace md::show {
namespace {

struct FrameLog : platform::FrameObserver {
    std::vector<std::uint32_t> frames;
    void retrace_begins(std::uint32_t frame, const platform::VideoState&) override {
        frames.push_back(frame);
    }
};

TEST(RetraceClock, EachWaitFromTheDisplayPeriodSpansExactlyOneRetrace) {
    platform::HeadlessVga vga;
    FrameLog log;
    vga.attach(log);
    for (int i = 0; i < 3; ++i) platform::wait_retrace(vga);
    EXPECT_EQ(log.frames, (std::vector<std::uint32_t>{1, 2, 3}));
    // After the return we are in the display period.
    EXPECT_FALSE(vga.in_vertical_retrace());
}

TEST(RetraceClock, WaitEnteredDuringARetraceReturnsAtItsEnd) {
    platform::HeadlessVga vga;
    FrameLog log;
    vga.attach(log);
    while (!vga.in_vertical_retrace()) {
    } // now inside retrace 1
    ASSERT_EQ(log.frames.size(), 1u);
    platform::wait_retrace(vga);
    EXPECT_EQ(log.frames.size(), 1u) << "must not wait for a further retrace";
    platform::wait_retrace(vga);
    EXPECT_EQ(log.frames.size(), 2u);
}

TEST(RetraceClock, FrameLimitStopsAtTheFrameAfterTheLast) {
    platform::HeadlessVga vga(2);
    platform::wait_retrace(vga);
    platform::wait_retrace(vga);
    EXPECT_THROW(platform::wait_retrace(vga), platform::FrameLimitReached);
    EXPECT_EQ(vga.frame(), 2u);
}

// Key events happen when their frame's retrace begins: a raw poll after the N-th wait_retrace
// sees frame N's event and not frame N+1's.
TEST(KeyScriptTiming, EventsLandWhenTheirFrameBegins) {
    platform::HeadlessVga vga;
    platform::PcKeyboard kb;
    platform::KeyScript script(
        kb, platform::parse_key_script("0:press:a,2:press:esc,3:release:esc,5:tap:enter").events);
    vga.attach(script);
    script.start();
    EXPECT_EQ(kb.last_scan_code(), 0x1E); // frame 0: before the program starts
    std::vector<std::uint8_t> seen;
    for (int f = 1; f <= 5; ++f) {
        platform::wait_retrace(vga);
        seen.push_back(kb.last_scan_code());
        EXPECT_EQ(platform::escape_held(kb), f == 2) << "frame " << f;
    }
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{0x1E, 0x01, 0x81, 0x81, 0x9C}));
    // a, esc and the tapped enter all wait in the queue.
    EXPECT_EQ(kb.queued(), 3);
}

} // namespace
} // namespace md::show

namespace md::show {
namespace {

// Records the order of the quit path's calls across the four ports.
struct QuitOrder : platform::VgaPort {
    std::vector<std::string>& log;
    const test::RecordingOpl& opl;
    QuitOrder(std::vector<std::string>& l, const test::RecordingOpl& o) : log(l), opl(o) {}
    void set_graphics_mode() override { log.push_back("graphics"); }
    void set_text_mode() override {
        log.push_back("text after " + std::to_string(opl.writes().size()) + " writes");
    }
    void set_dac_entries(std::uint8_t, const std::uint8_t*, std::size_t) override {}
    void write_dac_bytes(const std::uint8_t*, std::size_t) override {}
    bool in_vertical_retrace() override { return false; }
    std::uint8_t* screen() override { return nullptr; }
};

TEST(QuitShow, SilencesTheChipBeforeTextModeThenPrintsThenExits) {
    std::vector<std::string> log;
    test::RecordingOpl opl;
    QuitOrder vga(log, opl);
    test::FakeKeyboard kb;
    test::FakeDos dos;
    const test::TestContent content;
    const ShowContent views = content.content();
    const auto show = std::make_unique<Show>(Ports{vga, kb, dos, opl}, views);
    EXPECT_THROW(quit_show(*show), platform::ProgramExit);
    // The chip reset (probe, then 0x01..0xFF and 0x01 = 0x20) all happened before text mode.
    const auto writes = opl.writes();
    ASSERT_GT(writes.size(), 255u);
    EXPECT_EQ(
        log, (std::vector<std::string>{"text after " + std::to_string(writes.size()) + " writes"}));
    EXPECT_EQ(writes.back(), (std::pair<std::uint8_t, std::uint8_t>{0x01, 0x20}));
    EXPECT_TRUE(dos.exited);
    EXPECT_EQ(dos.printed.front(), '\n');
}

} // namespace
} // namespace md::show

namespace md::show {
namespace {

// Notes, when the graphics mode is set, how far the start-up has got.
struct ModeWatch : test::RecordingVga {
    const test::FakeDos& dos;
    int clock_reads_at_mode = -1;
    std::size_t dac_writes_at_mode = 99;
    explicit ModeWatch(const test::FakeDos& d) : dos(d) {}
    void set_graphics_mode() override {
        clock_reads_at_mode = dos.clock_reads;
        dac_writes_at_mode = dac_writes.size();
        RecordingVga::set_graphics_mode();
    }
};

TEST(StartUp, SloganThenModeThenBlackDacAndTuneOneOnItsPairsFirstCount) {
    test::FakeDos dos;
    dos.hundredths = {13, 7}; // 13 is refused, 7 picks slogan 7
    ModeWatch vga(dos);
    test::FakeKeyboard kb;
    test::RecordingOpl opl;
    const test::TestContent content;
    ShowContent views = content.content();
    views.tick_rate_pairs[0] = {3, 1}; // unequal, so the first count is told from the second
    const auto show = std::make_unique<Show>(Ports{vga, kb, dos, opl}, views);
    start_up(*show);

    EXPECT_EQ(vga.clock_reads_at_mode, 2);
    EXPECT_EQ(vga.dac_writes_at_mode, 0u);
    EXPECT_EQ(vga.graphics_mode_sets, 1);
    // The start-up's one DAC write: 256 black entries from entry 0.
    ASSERT_EQ(vga.dac_writes.size(), 1u);
    EXPECT_EQ(vga.dac_writes[0].first, 0);
    EXPECT_EQ(vga.dac_writes[0].bytes, std::vector<std::uint8_t>(768, 0));
    // The slogan went into the end picture; the composed menu is in the back buffer and on the
    // Screen.
    EXPECT_FALSE(std::equal(show->end_picture.begin(), show->end_picture.end(),
                            content.end_picture.begin()));
    EXPECT_NE(show->menu_picture, content.menu_picture);
    EXPECT_EQ(show->back_buffer, show->menu_picture);
    EXPECT_EQ(vga.video.screen, show->back_buffer);
    // Tune 1 started, the clock counting down the pair's first element.
    EXPECT_EQ(show->player.current_tune, &show->tunes[0]);
    EXPECT_EQ(show->player.active_rate_pair.a, 3);
    EXPECT_EQ(show->player.active_rate_pair.b, 1);
    EXPECT_EQ(show->player.tick_countdown, 3);
    EXPECT_EQ(show->tunes[0].state.speed, music::DEFAULT_SPEED);
}

} // namespace
} // namespace md::show
