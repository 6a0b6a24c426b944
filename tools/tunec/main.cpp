// tunec: the tune notation's command-line tool. Compiles notation to modules, decompiles modules
// to notation, draws piano rolls, lints tunes by ear and writes the generated source of the
// built-in tunes. All file handling lives here; the library does no I/O.
#include "bundle_source.h"
#include "lint/lint.h"
#include "lint/set_checks.h"
#include "music/module_check.h"
#include "notation/compile.h"
#include "notation/module_read.h"
#include "notation/module_write.h"
#include "notation/notation_write.h"
#include "notation/tempo_mark.h"
#include "notation/tune.h"
#include "piano_roll.h"
#include "play_order.h"
#include "png_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

using namespace tunec;

const char* USAGE = "usage: tunec compile SOURCE.tune -o MODULE [--tempo N]\n"
                    "       tunec decompile MODULE -o SOURCE.tune\n"
                    "       tunec roll SOURCE.tune|MODULE -o PICTURE.png [--tempo N]\n"
                    "       tunec info SOURCE.tune|MODULE [--tempo N]\n"
                    "       tunec lint [--set] [--tempo N] SOURCE.tune|MODULE ...\n"
                    "       tunec bundle -o OUT.cpp [--modules DIR] NUMBER:TEMPO:SOURCE.tune ...\n";

// The most tunec reads of one input, source or module. The largest tune is about 100 KB and the
// largest valid module about 120 KB, so anything near this is not a tune: it is refused rather
// than read whole (a device such as /dev/zero never ends).
constexpr std::size_t MAX_INPUT_BYTES = 16u << 20;

// The whole file, or nullopt with the reason printed as "path: error: ...".
std::optional<std::string> read_file(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::cerr << path << ": error: cannot read: it is a directory\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": error: cannot read: " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::string data(MAX_INPUT_BYTES + 1, '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    if (in.bad()) {
        std::cerr << path << ": error: cannot read: " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    data.resize(static_cast<std::size_t>(in.gcount()));
    if (data.size() > MAX_INPUT_BYTES) {
        std::cerr << path << ": error: larger than " << (MAX_INPUT_BYTES >> 20)
                  << " MiB, too large for a tune or a module\n";
        return std::nullopt;
    }
    return data;
}

bool write_file(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) std::cerr << path << ": error: cannot write\n";
    return static_cast<bool>(out);
}

bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return write_file(path,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void print(const Diagnostics& list, const char* kind) {
    for (const Diagnostic& d : list) std::cerr << format_diagnostic(d, kind) << "\n";
}

// Compiles one file; prints every diagnostic. Empty result on failure.
std::optional<std::vector<std::uint8_t>> compile_file(const std::string& path,
                                                      std::optional<int> tempo) {
    auto text = read_file(path);
    if (!text) return std::nullopt;
    CompileResult r = compile_notation(*text, path, tempo);
    print(r.warnings, "warning");
    print(r.errors, "error");
    if (!r.errors.empty()) return std::nullopt;
    return r.module;
}

struct Args {
    std::vector<std::string> positional;
    std::string output, modules_dir;
    std::optional<int> tempo;
    bool set = false;
    bool ok = true;
};

Args parse_args(int argc, char** argv) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        bool has_value = i + 1 < argc;
        if (s == "-o" && has_value) {
            a.output = argv[++i];
        } else if (s == "--modules" && has_value) {
            a.modules_dir = argv[++i];
        } else if (s == "--tempo" && has_value) {
            a.tempo = parse_tick_rate(argv[++i]);
            if (!a.tempo) {
                std::cerr << "tunec: error: --tempo '" << escape_for_terminal(argv[i])
                          << "' is not a tick rate " << TEMPO_THRESHOLD << ".." << MAX_PARAMETER
                          << " (a tempo mark's parameter, 35, 47 or 70 for the menu's tunes)\n";
                a.ok = false;
            }
        } else if (s == "--set") {
            a.set = true;
        } else if (!s.empty() && s[0] == '-') {
            a.ok = false;
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

int run_compile(const Args& a) {
    if (a.positional.size() != 1 || a.output.empty()) return 2;
    auto module = compile_file(a.positional[0], a.tempo);
    return module && write_bytes(a.output, *module) ? 0 : 1;
}

// A tune from a notation source (a name ending in .tune) or from a module.
std::optional<Tune> load_tune(const std::string& path) {
    auto data = read_file(path);
    if (!data) return std::nullopt;
    if (path.ends_with(".tune")) {
        CompileResult r = compile_notation(*data, path);
        print(r.warnings, "warning");
        print(r.errors, "error");
        if (!r.errors.empty()) return std::nullopt;
        return r.tune;
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data->data()),
                                        data->size());
    ReadResult r = read_module(bytes, path);
    print(r.errors, "error");
    if (!r.errors.empty()) return std::nullopt;
    return r.tune;
}

int run_decompile(const Args& a) {
    if (a.positional.size() != 1 || a.output.empty()) return 2;
    auto tune = load_tune(a.positional[0]);
    return tune && write_file(a.output, write_notation(*tune)) ? 0 : 1;
}

int run_roll(const Args& a) {
    if (a.positional.size() != 1 || a.output.empty()) return 2;
    auto tune = load_tune(a.positional[0]);
    if (!tune) return 1;
    PianoRollLayout layout;
    layout.ticks_per_second = a.tempo.value_or(layout.ticks_per_second);
    std::string error;
    if (!write_rgb_png(a.output, render_piano_roll(*tune, layout), error)) {
        std::cerr << "tunec: error: " << error << "\n";
        return 1;
    }
    return 0;
}

// The figures a composer checks: length before the song repeats, patterns, tracks, size.
int run_info(const Args& a) {
    if (a.positional.size() != 1) return 2;
    auto tune = load_tune(a.positional[0]);
    if (!tune) return 1;
    const int rate = a.tempo.value_or(35);
    PlayThrough play = play_through(*tune);
    WriteResult written = write_module(*tune, a.positional[0]);
    int instruments = 0;
    for (const Instrument& ins : tune->instruments) instruments += ins.defined;
    std::printf("title        %s\n", tune->title.c_str());
    std::printf("patterns     %zu\n", tune->patterns.size());
    std::printf("orders       %zu\n", tune->order.size());
    std::printf("instruments  %d\n", instruments);
    std::printf("module bytes %zu\n", written.bytes.size());
    std::printf("rows played  %zu before repeating%s\n", play.rows.size(),
                play.loops ? "" : " (no repeat found)");
    std::printf("length       %.1f s at %d ticks a second\n",
                static_cast<double>(play.total_ticks) / rate, rate);
    if (play.loops) {
        const PlayedRow& r = play.rows[play.loop_row];
        std::printf("repeats from order %d row %d (%.1f s)\n", r.order_index, r.row,
                    static_cast<double>(r.start_tick) / rate);
    }
    return 0;
}

// Plays each tune through the player and chip and prints what a listener would hear; status 1
// when any tune has a hard finding or does not load. The tick rate is the tune's tempo mark's
// unless --tempo gives one. With --set the tunes are compared with each other as well.
int run_lint(const Args& a) {
    if (a.positional.empty()) return 2;
    bool ok = true, clean = true;
    std::vector<md::lint::TuneReport> reports;
    for (const std::string& path : a.positional) {
        auto tune = load_tune(path);
        if (!tune) {
            ok = false;
            continue;
        }
        WriteResult written = write_module(*tune, path);
        print(written.errors, "error");
        if (!written.errors.empty()) {
            ok = false;
            continue;
        }
        const md::music::ModuleCheck check = md::music::validate_module(written.bytes);
        if (!check.ok) {
            std::cerr << path << ": error: " << check.message << "\n";
            ok = false;
            continue;
        }
        const int rate = a.tempo.value_or(tempo_mark(*tune).value_or(35));
        const md::lint::TuneReport report =
            md::lint::lint_tune(*check.module, rate_pair_for(rate), path);
        std::fputs(md::lint::format_report(report).c_str(), stdout);
        std::fflush(stdout);
        clean = clean && !md::lint::has_hard_findings(report);
        reports.push_back(report);
    }
    if (a.set) {
        std::fputs(
            md::lint::format_set_report(md::lint::check_set(reports), reports.size()).c_str(),
            stdout);
    }
    return ok && clean ? 0 : 1;
}

// Each argument is NUMBER:TEMPO:PATH, the tune's place in the menu (1..9), the ticks per second
// its tempo mark must name and its source.
int run_bundle(const Args& a) {
    if (a.output.empty()) return 2;
    std::array<std::optional<std::vector<std::uint8_t>>, BUILT_IN_TUNES> modules;
    bool ok = true;
    for (const std::string& arg : a.positional) {
        int number = 0, tempo = 0, used = 0;
        if (std::sscanf(arg.c_str(), "%d:%d:%n", &number, &tempo, &used) != 2 || used == 0 ||
            number < 1 || number > BUILT_IN_TUNES) {
            std::cerr << "tunec: error: '" << arg << "' is not NUMBER:TEMPO:SOURCE\n";
            return 2;
        }
        std::string path = arg.substr(used);
        auto module = compile_file(path, tempo);
        if (!module) {
            ok = false;
            continue;
        }
        if (!a.modules_dir.empty()) {
            ok = write_bytes(a.modules_dir + "/tune" + std::to_string(number) + ".mod", *module) &&
                 ok;
        }
        modules[number - 1] = std::move(*module);
    }
    if (!ok) return 1;
    return write_file(a.output, bundle_source(modules)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << USAGE;
        return 2;
    }
    Args args = parse_args(argc, argv);
    std::string command = argv[1];
    int status = 2;
    if (args.ok) {
        if (command == "compile") status = run_compile(args);
        if (command == "decompile") status = run_decompile(args);
        if (command == "bundle") status = run_bundle(args);
        if (command == "roll") status = run_roll(args);
        if (command == "info") status = run_info(args);
        if (command == "lint") status = run_lint(args);
    }
    if (status == 2) std::cerr << USAGE;
    return status;
}
