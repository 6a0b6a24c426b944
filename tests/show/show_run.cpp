/*
 * Plays one scripted show headless to its end and gathers what a test may check into a ShowRun. An
 * observer on the rig's display copies state at each retrace while run_to_exit drives the show,
 * and the final state is copied afterwards, while show and rig still exist. Printed output and the
 * trace are read only once the rig is gone.
 */
#include "show_run.h"

#include "app/headless_rig.h"
#include "app/options.h"
#include "platform/frame_observer.h"

#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace md::test {

namespace {

FrameRecord record_of(const show::Show& show, const platform::VideoState& video) {
    FrameRecord r{video.dac,
                  show.state,
                  show.palettes.glow_step,
                  -1,
                  show.player.level_meters,
                  show.player.tick_countdown};
    // Turns the current_tune pointer into an index by comparing addresses; the -1 set above stays
    // when it points at no entry of tunes.
    for (int i = 0; i < res::TUNE_COUNT; ++i)
        if (show.player.current_tune == &show.tunes[i]) r.current_tune = i;
    return r;
}

class Recorder : public platform::FrameObserver {
  public:
    Recorder(const show::Show& show, ShowRun& run, const std::set<std::uint32_t>& capture)
        : show_(show), run_(run), capture_(capture) {}

    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override {
        run_.frames.push_back(record_of(show_, video));
        if (capture_.count(frame)) {
            run_.screens[frame] = video.screen;
            run_.backs[frame] = show_.back_buffer;
        }
        if (frame == 1) {
            run_.menu_picture = show_.menu_picture;
            run_.menu_palette = show_.palettes.menu_palette;
        }
    }

  private:
    const show::Show& show_;
    ShowRun& run_;
    const std::set<std::uint32_t>& capture_;
};

} // namespace

ShowRun run_show_scripted(const TestContent& content, const RunOptions& options) {
    const std::string trace_path = test::temp_path("trace.txt");
    const app::ParsedCommandLine parsed =
        app::parse_command_line({"--headless", "--input", options.keys, "--hundredths",
                                 options.hundredths, "--trace", trace_path, "--frames", "5000"});
    EXPECT_EQ(parsed.error, "");
    std::FILE* out = std::tmpfile();
    ShowRun run;
    const show::ShowContent views = content.content();
    {
        // Locals are destroyed in reverse order, so the show, built on the rig's ports, goes
        // before the rig does.
        app::HeadlessRig rig(parsed.options, out);
        const auto show = std::make_unique<show::Show>(rig.ports(), views);
        Recorder recorder(*show, run, options.capture);
        rig.vga.attach(recorder);
        run.end = show::run_to_exit(*show);
        run.last = record_of(*show, rig.vga.video());
        run.last_screen = rig.vga.video().screen;
        run.end_picture = show->end_picture;
        run.end_palette = show->palettes.end_palette;
        rig.finish(); // the trace takes its name
    }
    run.printed = read_all(out);
    std::fclose(out);
    std::ifstream in(trace_path);
    std::ostringstream t;
    t << in.rdbuf();
    run.trace = t.str();
    return run;
}

std::string read_all(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[256];
    // Passing the length n keeps zero bytes and a short last block intact.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    return text;
}

std::uint8_t faded(std::uint8_t from, std::uint8_t to, int step) {
    const int num = (to - from) * step;
    // Integer division truncates toward zero, so a negative product is negated, rounded up and
    // negated back to give the floor. From 10 to 0 at step 1, num is -10, (10 + 255) / 256 is 1,
    // and the result is 9; plain division would leave 10.
    const int floor_div = num >= 0 ? num / 256 : -((-num + 255) / 256);
    return static_cast<std::uint8_t>(from + floor_div);
}

} // namespace md::test
