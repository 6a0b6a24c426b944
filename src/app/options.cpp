// Table-driven option parser: each option names the commands it belongs to, whether it takes a
// value, its help line and how it is stored. Adding an option is adding a row.
#include "app/options.h"

#include "app/file_read.h"
#include "app/module_source.h"
#include "app/output_paths.h"
#include "chip/chip_clock.h"

#include "platform/audio_sink.h"
#include "platform/key_script.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>

namespace md::app {
namespace {

// One bit per command, shifted by the enumerator's value, so the parser can test a row against the
// current command with one AND. SHOW covers the show with and without a window.
enum CommandMask : unsigned {
    WINDOW = 1u << static_cast<unsigned>(Command::Window),
    HEADLESS = 1u << static_cast<unsigned>(Command::Headless),
    TUNE = 1u << static_cast<unsigned>(Command::Tune),
    INFO = 1u << static_cast<unsigned>(Command::Info),
    LINT = 1u << static_cast<unsigned>(Command::Lint),
    ALBUM = 1u << static_cast<unsigned>(Command::Album),
    REPLAY = 1u << static_cast<unsigned>(Command::Replay),
    SHOW = WINDOW | HEADLESS,
};

// Takes decimal digits and nothing else: from_chars skips no spaces and accepts no sign for an
// unsigned type, and the end test refuses trailing text. A number past 32 bits fails too. `out`
// counts only when this returns true, since 12x leaves 12 in it.
bool parse_uint(const std::string& s, std::uint32_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Each setter returns an error message, or an empty string when the value is good.
using Setter = std::function<std::string(Options&, const std::string&)>;

// One option as the parser and the help text see it. `value` is both the placeholder shown in the
// help and the sign that a word follows; the placeholders FILE and DIR also make the parser refuse
// an empty path.
struct OptionRow {
    const char* name;
    const char* value; // nullptr: a flag
    unsigned commands;
    const char* help;
    Setter set;
};

// The script is read and parsed here, so a bad one is refused before the show starts. Only its
// text is kept, and HeadlessRig parses it again.
std::string set_input(Options& o, const std::string& v) {
    std::string text = v;
    if (!v.empty() && v[0] == '@') {
        std::string error;
        const std::optional<std::string> read = read_bounded_file(v.substr(1), MAX_TEXT_BYTES, error);
        if (!read) return "--input: " + error;
        text = *read;
    }
    const platform::KeyScriptParse parsed = platform::parse_key_script(text);
    if (!parsed.error.empty()) return "--input: " + parsed.error;
    o.input_script = text;
    return {};
}

// A comma-separated list of whole numbers lo..hi into `out`; an error naming `option` and the
// item when it is not one (`range` says what the numbers may be).
std::string parse_number_list(const char* option, const std::string& v, std::uint32_t lo,
                              std::uint32_t hi, const char* range,
                              std::vector<std::uint32_t>& out) {
    // Stops at the first bad item, with the good ones before it left in `out`. Callers store those
    // too, but the parser returns on the error at once. An empty text gives the loop no items and
    // gets the last error instead.
    std::stringstream s(v);
    std::string item;
    out.clear();
    // getline drops an empty last item: "1,2," is as wrong as "1,,2".
    if (!v.empty() && v.back() == ',') return std::string(option) + ": '' is not " + range;
    while (std::getline(s, item, ',')) {
        std::uint32_t n = 0;
        if (!parse_uint(item, n) || n < lo || n > hi)
            return std::string(option) + ": '" + item + "' is not " + range;
        out.push_back(n);
    }
    if (out.empty()) return std::string(option) + ": the list is empty";
    return {};
}

std::string set_hundredths(Options& o, const std::string& v) {
    std::vector<std::uint32_t> values;
    std::string error = parse_number_list("--hundredths", v, 0, 99, "a value 0..99", values);
    o.hundredths.assign(values.begin(), values.end());
    return error;
}

std::string set_png_range(Options& o, const std::string& v) {
    const std::size_t dash = v.find('-');
    std::uint32_t a = 0, b = 0;
    // The missing-dash test comes first because the later ones cut the text there. 7-7 is one
    // frame and passes; 0-5, 9-3 and 5- are refused.
    if (dash == std::string::npos || !parse_uint(v.substr(0, dash), a) ||
        !parse_uint(v.substr(dash + 1), b) || a == 0 || b < a) {
        return "--png-range: '" + v + "' is not A-B with 1 <= A <= B";
    }
    o.png_first = a;
    o.png_last = b;
    o.png_range_given = true;
    return {};
}

std::string set_frames(Options& o, const std::string& v) {
    std::uint32_t n = 0;
    if (!parse_uint(v, n) || n == 0) return "--frames: '" + v + "' is not a positive number";
    o.frame_limit = n;
    // The flag, not the value, is what the parser tests against --seconds.
    o.frame_limit_given = true;
    return {};
}

std::string set_seconds(Options& o, const std::string& v) {
    double seconds = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // Written as !(seconds > 0) so that nan, which from_chars accepts, is refused; inf falls to
    // the upper bound. That bound, 10,000,000 s at 70 frames a second, makes 700,000,000 frames,
    // which still fits 32 bits.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !(seconds > 0) ||
        seconds > 1e7) {
        return "--seconds: '" + v + "' is not a positive number of seconds";
    }
    o.seconds = seconds;
    return {};
}

// The word chip stands for the chip's own file rate and skips the range test. No rate typed as a
// number can be stored as 0, so the later checks can take a sample_rate of 0 as not given.
std::string set_sample_rate(Options& o, const std::string& v) {
    std::uint32_t rate = 0;
    if (v == "chip") {
        rate = chip::CHIP_FILE_RATE;
    } else if (!parse_uint(v, rate) || rate < 8000 || rate > 192000) {
        return "--sample-rate: '" + v + "' is not a rate 8000..192000 or chip";
    }
    o.sample_rate = rate;
    return {};
}

std::string set_format(Options& o, const std::string& v) {
    const auto format = outputs::parse_sound_format(v);
    if (!format) return "--format: '" + v + "' is not flac, opus, ogg, mp3 or wav";
    o.album_format = *format;
    return {};
}

std::string set_tunes(Options& o, const std::string& v) {
    std::vector<std::uint32_t> tunes;
    std::string error = parse_number_list("--tunes", v, 1, 9, "1..9", tunes);
    // Looks for each tune among those before it: 2,5,2 fails at the third item. With nine possible
    // values a repeat turns up by the tenth item, so a long list costs little. An error from the
    // list parser keeps the loop from running.
    for (std::size_t i = 0; error.empty() && i < tunes.size(); ++i) {
        if (std::count(tunes.begin(), tunes.begin() + static_cast<std::ptrdiff_t>(i), tunes[i]))
            error = "--tunes: " + std::to_string(tunes[i]) + " is listed twice";
    }
    o.album_tunes.assign(tunes.begin(), tunes.end());
    return error;
}

std::string set_loops(Options& o, const std::string& v) {
    std::uint32_t n = 0;
    if (!parse_uint(v, n) || n < 1 || n > 100) return "--loops: '" + v + "' is not 1..100";
    o.loops = static_cast<int>(n);
    return {};
}

std::string set_fade(Options& o, const std::string& v) {
    double seconds = -1;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // Zero passes, unlike in --seconds, and the negated test again refuses nan.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !(seconds >= 0) ||
        seconds > 600) {
        return "--fade: '" + v + "' is not 0..600 seconds";
    }
    o.fade_seconds = seconds;
    return {};
}

std::string set_video(Options& o, const std::string& v) {
    // The extension runs from the last dot and is compared as written, so show.MP4 is refused. A
    // dot in a folder's name does not pass for one: out.mp4/show gives .mp4/show, which matches
    // nothing.
    const std::size_t dot = v.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : v.substr(dot);
    if (ext != ".mp4" && ext != ".webm" && ext != ".mkv")
        return "--video: '" + v + "' does not end in .mp4, .webm or .mkv";
    o.video_file = v;
    return {};
}

std::string set_video_size(Options& o, const std::string& v) {
    const std::size_t x = v.find('x');
    std::uint32_t w = 0, h = 0;
    // The tests run left to right, so the text is cut at the x only when there is one. 1440x1080
    // passes; 1441x1080 fails as odd, and 1440x1080x2 fails because its second part is not a
    // number.
    if (x == std::string::npos || !parse_uint(v.substr(0, x), w) ||
        !parse_uint(v.substr(x + 1), h) || w < 320 || h < 240 || w > 7680 || h > 4320 || w % 2 ||
        h % 2) {
        return "--video-size: '" + v + "' is not WxH, even, from 320x240 to 7680x4320";
    }
    o.video_width = static_cast<int>(w);
    o.video_height = static_cast<int>(h);
    return {};
}

std::string set_video_fps(Options& o, const std::string& v) {
    std::uint32_t n = 0;
    // The upper bound is the show's own frame rate, as the show has no more frames a second than
    // that to give.
    if (!parse_uint(v, n) || n < 1 || n > platform::FRAMES_PER_SECOND)
        return "--video-fps: '" + v + "' is not 1..70";
    o.video_fps = static_cast<int>(n);
    return {};
}

// --solo keeps only the listed channels in the chip's output sum, --mute takes the listed ones out.
std::string set_heard(Options& o, const std::string& v, bool solo) {
    std::vector<std::uint32_t> channels;
    std::string error =
        parse_number_list(solo ? "--solo" : "--mute", v, 0, 8, "a channel 0..8", channels);
    std::uint32_t listed = 0;
    for (std::uint32_t ch : channels) listed |= 1u << ch;
    // Bit n stands for channel n, so 0,5 gives 1 + 32 = 33. Both forms only clear bits, so
    // repeated options combine and their order does not matter: with all nine channels heard,
    // --solo 0,5 leaves 33, and --mute 5 after it leaves 1, channel 0 alone.
    o.heard_channels = solo ? o.heard_channels & listed : o.heard_channels & ~listed;
    return error;
}

// ORDER or ORDER:ROW; whether the order entry is in the song is known once the tune is loaded.
std::string set_from(Options& o, const std::string& v) {
    const std::size_t colon = v.find(':');
    std::uint32_t order = 0, row = 0;
    // Without a colon the first substr takes the whole text and the row stays 0, so 3 is order 3,
    // row 0. With a colon a row must follow, and 3: is refused.
    if (!parse_uint(v.substr(0, colon), order) ||
        (colon != std::string::npos && !parse_uint(v.substr(colon + 1), row))) {
        return "--from: '" + v + "' is not ORDER or ORDER:ROW";
    }
    o.from = TunePosition{order, row};
    return {};
}

std::string set_rate(Options& o, const std::string& v) {
    const std::size_t comma = v.find(',');
    std::uint32_t a = 0, b = 0;
    // The range makes the casts below lossless. 1,2,3 fails because what follows the first comma,
    // 2,3, is not one number.
    if (comma == std::string::npos || !parse_uint(v.substr(0, comma), a) ||
        !parse_uint(v.substr(comma + 1), b) || a < 1 || a > 255 || b < 1 || b > 255) {
        return "--rate: '" + v + "' is not A,B with frame counts 1..255";
    }
    o.rate = std::pair<std::uint8_t, std::uint8_t>(static_cast<std::uint8_t>(a),
                                                   static_cast<std::uint8_t>(b));
    return {};
}

const std::vector<OptionRow>& option_table() {
    // Built on the first call and kept for the program's life, so the row pointers find_option
    // hands out stay valid. The help lists the rows in this order.
    static const std::vector<OptionRow> rows = {
        {"--input", "SCRIPT", SHOW,
         "key events FRAME:press|release|tap:KEY, separated by commas or newlines, or @FILE",
         set_input},
        {"--hundredths", "LIST", SHOW,
         "values 0..99 for successive time-of-day reads, then the real clock", set_hundredths},
        {"--png", "DIR", SHOW, "one indexed PNG per retrace, DIR/frame-NNNNNN.png",
         [](Options& o, const std::string& v) {
             o.png_dir = v;
             return std::string{};
         }},
        {"--png-range", "A-B", SHOW, "only frames A..B", set_png_range},
        {"--trace", "FILE", SHOW | TUNE, "write the platform trace to FILE",
         [](Options& o, const std::string& v) {
             o.trace_file = v;
             return std::string{};
         }},
        {"--no-chip", nullptr, SHOW | TUNE, "the FM chip does not answer the presence probe",
         [](Options& o, const std::string&) {
             o.no_chip = true;
             return std::string{};
         }},
        {"--frames", "N", SHOW | TUNE,
         "show: stop after N frames with exit status 3 (default: an hour headless, no limit in a "
         "window); tune: play N frames",
         set_frames},
        {"--wav", "FILE", SHOW | TUNE | REPLAY,
         "write the sound as mono 16-bit WAV (at 49716 Hz unless --sample-rate)",
         [](Options& o, const std::string& v) {
             o.wav_file = v;
             return std::string{};
         }},
        {"--vgm", "FILE", SHOW | TUNE, "write the chip's register stream as a VGM file",
         [](Options& o, const std::string& v) {
             o.vgm_file = v;
             return std::string{};
         }},
        {"--sample-rate", "R", SHOW | TUNE | ALBUM | REPLAY,
         "the sound files' rate, 8000..192000 or chip (49716), resampled (album default: 44100 "
         "for flac and wav, 48000 for the lossy formats)",
         set_sample_rate},
        {"--video", "FILE", HEADLESS,
         "the show as a video: .mp4 (H.264 + AAC) or .webm, .mkv (VP9 + Opus)", set_video},
        {"--video-size", "WxH", HEADLESS, "the video's size (default 1440x1080)", set_video_size},
        {"--video-fps", "N", HEADLESS,
         "the video's frames a second, 1..70 (default 70: every frame)", set_video_fps},
        {"--format", "F", ALBUM, "album: flac (default), opus, ogg, mp3 or wav", set_format},
        {"--tunes", "LIST", ALBUM, "album: the tunes, e.g. 2,5 (default all nine)", set_tunes},
        {"--loops", "N", ALBUM, "album: times the loop is played after the intro (default 2)",
         set_loops},
        {"--fade", "S", ALBUM, "album: seconds of fade-out after the loops (default 8)", set_fade},
        {"--seconds", "S", TUNE, "tune: play S seconds (70 frames a second)", set_seconds},
        {"--rate", "A,B", TUNE | INFO | LINT,
         "tune, info: the tick rate pair, frames between ticks (default: the tune's, or 2,2)",
         set_rate},
        {"--smooth", nullptr, WINDOW, "window: filtered pixels instead of sharp ones",
         [](Options& o, const std::string&) {
             o.smooth = true;
             return std::string{};
         }},
        {"--no-sound", nullptr, WINDOW, "window: no sound device; the frames follow the clock",
         [](Options& o, const std::string&) {
             o.no_sound = true;
             return std::string{};
         }},
        {"--bus", nullptr, REPLAY,
         "replay: each write at the program's own bus timing (default: 2 samples apart from "
         "each frame's first sample, as the reference logs are)",
         [](Options& o, const std::string&) {
             o.replay_bus = true;
             return std::string{};
         }},
        {"--watch", nullptr, TUNE,
         "tune FILE.tune: play each save of the source from where the song is",
         [](Options& o, const std::string&) {
             o.watch = true;
             return std::string{};
         }},
        {"--from", "ORDER[:ROW]", TUNE, "tune: start at order entry ORDER (from 0), row ROW",
         set_from},
        {"--solo", "LIST", TUNE, "tune: hear only channels LIST, e.g. 0,5 (0..8)",
         [](Options& o, const std::string& v) { return set_heard(o, v, true); }},
        {"--mute", "LIST", TUNE, "tune: leave channels LIST out of the sound, e.g. 6,7,8",
         [](Options& o, const std::string& v) { return set_heard(o, v, false); }},
        {"--headless", nullptr, TUNE, "tune: on the virtual clock, as fast as possible",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string{};
         }},
    };
    return rows;
}

// Options accepted where they stand that do nothing in the mode the whole line makes: --headless
// may come after --smooth, and some options only act together with another.
std::string misplaced_option(const Options& o) {
    const auto refuse = [](const char* option, const char* why) {
        return std::string(option) + " does not go with this command (" + why + ")";
    };
    // When --headless comes first, the masks refuse these two options. This catches --smooth
    // --headless, where the option was accepted while the command was still the window.
    if (o.command == Command::Headless && o.smooth) return refuse("--smooth", "no window");
    if (o.command == Command::Headless && o.no_sound) return refuse("--no-sound", "no window");
    // The album is left out because there the rate applies to its own files, without --wav. For
    // info and lint the mask has already refused the option.
    const bool show_or_tune = o.command == Command::Window || o.command == Command::Headless ||
                              o.command == Command::Tune || o.command == Command::Replay;
    if (show_or_tune && o.sample_rate != 0 && o.wav_file.empty())
        return refuse("--sample-rate", "it sets the rate of --wav");
    if (o.png_range_given && o.png_dir.empty())
        return refuse("--png-range", "it chooses the frames of --png");
    return {};
}

// The file or folder after a command word, at args[i]: `--` before it lets a name that starts
// with '-' through. False when there is none.
bool take_operand(const std::vector<std::string>& args, std::size_t& i, std::string& out) {
    // On success `i` ends just past the operand, where the options begin. After -- any name but an
    // empty one is taken, so -- -x.tune names the file -x.tune. Without it, a leading dash means
    // that the operand is missing and an option stands in its place.
    if (i < args.size() && args[i] == "--") {
        ++i;
    } else if (i < args.size() && args[i].starts_with('-')) {
        return false;
    }
    if (i >= args.size() || args[i].empty()) return false;
    out = args[i++];
    return true;
}

// Matches whole names only, so there are no abbreviations and no --name=value form. Null means no
// such option.
const OptionRow* find_option(const std::string& name) {
    for (const OptionRow& row : option_table()) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

} // namespace

std::vector<OptionInfo> known_options() {
    std::vector<OptionInfo> out;
    for (const OptionRow& row : option_table()) out.push_back({row.name, row.value, row.commands});
    return out;
}

// The commands are written out by hand while the options come from the table, so a new row shows
// up by itself but a new command has to be added here.
std::string usage_text() {
    std::ostringstream s;
    s << "usage:\n"
         "  musicdisk                        the show in a window with sound\n"
         "  musicdisk --headless [OPTIONS]   the show with no window or sound device, on a\n"
         "                                   virtual clock, as fast as the machine allows\n"
         "  musicdisk tune N|FILE [OPTIONS]  one tune alone: built-in tune N (1..9), a notation\n"
         "                                   source FILE.tune or a module file; in real time\n"
         "                                   with sound, or --headless\n"
         "  musicdisk info N|FILE [--rate A,B]\n"
         "                                   check a module and print its facts\n"
         "  musicdisk lint N|FILE [--rate A,B]\n"
         "                                   play a tune through the chip and report what a\n"
         "                                   listener hears: faults (status 1) and figures\n"
         "  musicdisk album DIR [OPTIONS]    the tunes as tagged sound files in DIR, with a\n"
         "                                   playlist and the cover\n"
         "  musicdisk replay TRACE [OPTIONS] play the frame and opl lines of a trace (--trace\n"
         "                                   output or a reference log) through the chip: into\n"
         "                                   --wav FILE, else in real time\n"
         "  musicdisk --help                 this text\n"
         "options:\n";
    for (const OptionRow& row : option_table()) {
        std::string left = std::string("  ") + row.name;
        if (row.value) left += std::string(" ") + row.value;
        // Pads to 20 characters so that the help texts line up: two spaces and --input SCRIPT make
        // 16, so 4 are added before the separating space. A longer left part would push only its
        // own help to the right.
        if (left.size() < 20) left.resize(20, ' ');
        s << left << " " << row.help << "\n";
    }
    return s.str();
}

// Works in three stages: the first word picks the command, the loop applies the options in order,
// and the checks that need the whole line come last. The first two stages return at the first
// error, so when `error` is filled the options may be incomplete and must not be run.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options& o = result.options;
    std::size_t i = 0;
    if (i < args.size() && (args[i] == "--help" || args[i] == "-h")) {
        o.command = Command::Help;
        return result;
    }
    if (i < args.size() && args[i] == "--headless") {
        o.command = Command::Headless;
        ++i;
    } else if (i < args.size() && (args[i] == "tune" || args[i] == "info" || args[i] == "lint")) {
        o.command = args[i] == "tune"   ? Command::Tune
                    : args[i] == "info" ? Command::Info
                                        : Command::Lint;
        const std::string word = args[i++];
        if (!take_operand(args, i, o.module)) {
            result.error = word + " needs a tune number 1..9 or a module file";
            return result;
        }
    } else if (i < args.size() && args[i] == "replay") {
        o.command = Command::Replay;
        // The increment steps over the command word, so take_operand starts at the word after it.
        if (!take_operand(args, ++i, o.replay_trace)) {
            result.error = "replay needs a trace file";
            return result;
        }
    } else if (i < args.size() && args[i] == "album") {
        o.command = Command::Album;
        if (!take_operand(args, ++i, o.album_dir)) {
            result.error = "album needs a folder to write the files into";
            return result;
        }
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only while the command is the window. After tune, --headless is an ordinary row of the
        // table, and a second --headless for the show is refused by that row's mask.
        if (arg == "--headless" && o.command == Command::Window) {
            o.command = Command::Headless; // the show's --headless may stand anywhere
            continue;
        }
        const unsigned mask = 1u << static_cast<unsigned>(o.command);
        // Help wins over the accepted options before it, and the rest of the line is not read.
        if (arg == "--help" || arg == "-h") {
            o.command = Command::Help;
            return result;
        }
        const OptionRow* row = find_option(arg);
        if (!row) {
            result.error = arg.rfind("-", 0) == 0 ? "unknown option " + arg
                                                  : "unexpected argument '" + arg + "'";
            return result;
        }
        if (!(row->commands & mask)) {
            result.error = arg + " does not go with this command";
            return result;
        }
        std::string value;
        if (row->value) {
            if (i + 1 == args.size()) {
                result.error = arg + " needs a value (" + row->value + ")";
                return result;
            }
            value = args[++i];
            const std::string kind = row->value;
            // Elsewhere in the options an empty wav_file or png_dir means that the option was not
            // given, so an empty path let through here would be ignored in silence.
            if (value.empty() && (kind == "FILE" || kind == "DIR")) {
                result.error = arg + ": the path is empty";
                return result;
            }
        }
        // A flag's setter gets an empty string and ignores it. Options apply in the order typed,
        // so a repeated one replaces the earlier value, except --solo and --mute, which combine.
        result.error = row->set(o, value);
        if (!result.error.empty()) return result;
    }
    // From here on the checks do not return, so when several fail, the message of the last one is
    // reported.
    if (const std::string fault = misplaced_option(o); !fault.empty()) result.error = fault;
    if (const std::string fault = output_paths_fault(o); !fault.empty()) result.error = fault;
    if (o.watch && !is_notation_source(o.module))
        result.error = "--watch needs a notation source (FILE.tune)";
    if (o.frame_limit_given && o.seconds)
        result.error = "--frames and --seconds exclude each other";
    std::string why;
    // Waits until the whole line is read because --format may follow --sample-rate. A rate of 0
    // means that none was given, and there is nothing to check.
    if (o.command == Command::Album && o.sample_rate != 0 &&
        !outputs::sound_format_takes_rate(o.album_format, o.sample_rate, why)) {
        result.error = "--sample-rate " + std::to_string(o.sample_rate) + ": " + why;
    }
    return result;
}

// The fields are filled by position, so this order must match that of outputs::AudioFiles. An
// option that was not given goes through as an empty path or a rate of 0.
outputs::AudioFiles audio_files(const Options& o, std::string title, std::string author) {
    return {o.wav_file, o.vgm_file, o.sample_rate, std::move(title), std::move(author)};
}

} // namespace md::app
