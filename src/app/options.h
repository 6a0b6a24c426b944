// The command line: which command runs and with which options. Parsing only: reading script files
// is done here too (an --input @FILE is read so errors name it), nothing is run.
#pragma once

#include "outputs/audio_files.h"
#include "outputs/sound_file.h"
#include "platform/vga_port.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace md::app {

enum class Command {
    Window,   // musicdisk: the show in a window with sound
    Headless, // musicdisk --headless: the show on the virtual clock
    Tune,     // musicdisk tune N|FILE: one tune without the show
    Info,     // musicdisk info N|FILE: facts about a module
    Lint,     // musicdisk lint N|FILE: what a listener hears, and its faults
    Album,    // musicdisk album DIR: the tunes as sound files
    Replay,   // musicdisk replay TRACE: a register trace played back through the chip
    Help,     // musicdisk --help
};

// A place in a song: an entry of its order list (from 0) and a row of that entry's pattern.
struct TunePosition {
    std::uint32_t order = 0, row = 0;
};

inline constexpr std::uint32_t ONE_HOUR_OF_FRAMES = platform::FRAMES_PER_SECOND * 3600;

struct Options {
    Command command = Command::Window;
    std::string input_script;             // key events (text of the script)
    std::vector<std::uint8_t> hundredths; // scripted clock values
    std::string png_dir;                  // empty: no PNGs
    std::uint32_t png_first = 1, png_last = UINT32_MAX;
    bool png_range_given = false;
    std::string trace_file; // empty: no trace
    bool no_chip = false;
    std::uint32_t frame_limit = ONE_HOUR_OF_FRAMES;
    bool frame_limit_given = false;
    std::string wav_file, vgm_file;
    std::uint32_t sample_rate = 0; // 0: the default (the chip's own rate for --wav)
    // --headless --video
    std::string video_file; // empty: no video
    int video_width = 1440, video_height = 1080;
    int video_fps = platform::FRAMES_PER_SECOND;
    // tune, info and lint
    std::string module; // "1".."9" or a file name
    std::optional<std::pair<std::uint8_t, std::uint8_t>> rate;
    std::optional<double> seconds;
    bool headless = false; // tune --headless
    bool watch = false;    // tune --watch: follow the source's saves
    std::optional<TunePosition> from;
    std::uint32_t heard_channels = 0x1FF; // --solo, --mute: the channels in the sound
    // album
    std::string album_dir;
    outputs::SoundFormat album_format = outputs::SoundFormat::Flac;
    std::vector<int> album_tunes{1, 2, 3, 4, 5, 6, 7, 8, 9};
    int loops = 2;
    double fade_seconds = 8;
    // replay
    std::string replay_trace; // the trace file
    bool replay_bus = false;  // --bus: at the program's own bus timing
    // window
    bool smooth = false;
    bool no_sound = false;
};

struct ParsedCommandLine {
    Options options;
    std::string error; // empty when the command line is good
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// The usage text: the commands and every option with one line each.
std::string usage_text();

// Each option the command line knows, in the usage text's order: its name, its value's
// placeholder (null for a flag) and the commands it goes with (bit 1 << Command).
struct OptionInfo {
    const char* name;
    const char* value;
    unsigned commands;
};
std::vector<OptionInfo> known_options();

// The audio files the options ask for (--wav, --vgm, --sample-rate), tagged `title` and `author`.
outputs::AudioFiles audio_files(const Options& options, std::string title, std::string author);

} // namespace md::app
