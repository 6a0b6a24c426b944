// tunec: the tune notation's command-line tool. Compiles notation to modules, decompiles modules
// to notation, draws piano rolls and writes the generated source of the built-in tunes. All file
// handling lives here; the library does no I/O.
#include "bundle_source.h"
#include "compile.h"
#include "module_read.h"
#include "notation_write.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

using namespace tunec;

const char* USAGE = "usage: tunec compile SOURCE.tune -o MODULE [--tempo N]\n"
                    "       tunec decompile MODULE -o SOURCE.tune\n"
                    "       tunec bundle -o OUT.cpp [--modules DIR] NUMBER:TEMPO:SOURCE.tune ...\n";

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    if (!text) {
        std::cerr << path << ": error: cannot read\n";
        return std::nullopt;
    }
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
            a.tempo = std::atoi(argv[++i]);
        } else if (!s.empty() && s[0] == '-') {
            a.ok = false;
        } else {
            a.positional.push_back(s);
        }
    }
    if (a.output.empty()) a.ok = false;
    return a;
}

int run_compile(const Args& a) {
    if (a.positional.size() != 1) return 2;
    auto module = compile_file(a.positional[0], a.tempo);
    return module && write_bytes(a.output, *module) ? 0 : 1;
}

int run_decompile(const Args& a) {
    if (a.positional.size() != 1) return 2;
    auto data = read_file(a.positional[0]);
    if (!data) {
        std::cerr << a.positional[0] << ": error: cannot read\n";
        return 1;
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data->data()),
                                        data->size());
    ReadResult r = read_module(bytes, a.positional[0]);
    print(r.errors, "error");
    if (!r.errors.empty()) return 1;
    return write_file(a.output, write_notation(r.tune)) ? 0 : 1;
}

// Each argument is NUMBER:TEMPO:PATH, the tune's place in the menu (1..9), the ticks per second
// its tempo mark must name and its source.
int run_bundle(const Args& a) {
    std::array<std::optional<std::vector<std::uint8_t>>, BUILT_IN_TUNES> modules;
    bool ok = true;
    for (const std::string& spec : a.positional) {
        int number = 0, tempo = 0, used = 0;
        if (std::sscanf(spec.c_str(), "%d:%d:%n", &number, &tempo, &used) != 2 || used == 0 ||
            number < 1 || number > BUILT_IN_TUNES) {
            std::cerr << "tunec: error: '" << spec << "' is not NUMBER:TEMPO:SOURCE\n";
            return 2;
        }
        std::string path = spec.substr(used);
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
    }
    if (status == 2) std::cerr << USAGE;
    return status;
}
