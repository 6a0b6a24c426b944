// A whole show on test content through the headless runner's rig, with scripted keys, recording
// what every retrace saw: the DAC, the show's state, and the Screen and back buffer at chosen
// frames.
#pragma once

#include "show/show.h"
#include "test_content.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace md::test {

struct FrameRecord {
    gfx::Palette dac;
    show::ShowState state;
    std::uint16_t glow_step;
    int current_tune; // index of the tune the clock ticks
    music::LevelMeters level_meters;
    std::uint8_t tick_countdown; // the player clock's frame countdown
};

struct ShowRun {
    show::RunEnd end = show::RunEnd::FrameLimit; // Quit: the show ended through exit_program
    std::vector<FrameRecord> frames;             // frames[f - 1]: what retrace f saw
    FrameRecord last{};                          // the state when the run had ended
    gfx::Image last_screen{};                    // the Screen when the run had ended
    std::map<std::uint32_t, gfx::Image> screens; // the Screen at the requested retraces
    std::map<std::uint32_t, gfx::Image> backs;   // the back buffer at the requested retraces
    std::string printed;
    std::string trace;
    gfx::Image menu_picture;   // as composed at start-up
    gfx::Palette menu_palette; // as masked at start-up (before the exit's changes)
    std::array<std::uint8_t, gfx::RAW_IMAGE_BYTES> end_picture; // with the slogan
    gfx::Palette end_palette;

    const FrameRecord& at(std::uint32_t frame) const { return frames.at(frame - 1); }
};

struct RunOptions {
    std::string keys;                     // an input script
    std::string hundredths = "0";         // the clock values
    std::set<std::uint32_t> capture = {}; // retraces whose Screen and back buffer to keep
};

ShowRun run_show_scripted(const TestContent& content, const RunOptions& options);

// Everything written to `f` so far.
std::string read_all(std::FILE* f);

// The bytes fade_palette sends for one component: from + floor((to - from) * step / 256).
std::uint8_t faded(std::uint8_t from, std::uint8_t to, int step);

} // namespace md::test
