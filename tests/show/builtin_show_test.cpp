// The whole show on the built-in resource set through the headless runner.
#include "app/headless_rig.h"
#include "app/options.h"
#include "res/resources.h"
#include "show_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace md::show {
namespace {

// Plays the built-in show from command line options to its end through the headless rig, whose
// output goes to a temporary file that is read back once the rig is gone.
TEST(BuiltinShow, RunsEveryPhaseAndSignsOffWithTheResourceLine) {
    const app::ParsedCommandLine parsed = app::parse_command_line(
        {"--headless", "--input", "600:tap:down,610:tap:enter,700:tap:esc", "--frames", "2000"});
    ASSERT_EQ(parsed.error, "");
    std::FILE* out = std::tmpfile();
    std::uint32_t frames = 0;
    show::RunEnd status{};
    {
        app::HeadlessRig rig(parsed.options, out);
        status = app::run_show_headless(rig);
        frames = rig.vga.frame();
    }
    EXPECT_EQ(status, show::RunEnd::Quit);
    // 700 frames up to the Escape, 99 of exit and 280 of end picture make 1079, which stays under
    // the limit of 2000.
    EXPECT_EQ(frames, 700u + 99 + 280);
    const std::string sign_off(reinterpret_cast<const char*>(res::SIGN_OFF));
    EXPECT_EQ(test::read_all(out), sign_off.substr(0, sign_off.find('$')));
    std::fclose(out);
}

} // namespace
} // namespace md::show
